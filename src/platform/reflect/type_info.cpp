/*
 * Answers name lookups over one type's fields, operations and bases, and over the program-wide
 * list of types, each by a linear scan that returns the first match.
 */
#include "platform/reflect/type_info.h"

#include <algorithm>

namespace gf {

bool TypeInfo::IsA(std::string_view typeName) const {
    if (name == typeName) return true;
    for (const std::string& base : bases)
        if (base == typeName) return true;
    return false;
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const FieldInfo& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

const OpInfo* TypeInfo::FindOp(std::string_view opName) const {
    for (const OpInfo& op : ops)
        if (op.name == opName) return &op;
    return nullptr;
}

TypeRegistry& TypeRegistry::Get() {
    // A function-local static exists from the first call on, so registrars in any source file can
    // use it before main, whatever order they run in.
    static TypeRegistry registry;
    return registry;
}

void TypeRegistry::Add(const TypeInfo* type) {
    // The first type added under a name stays; a later one with that name is dropped without
    // notice.
    if (Find(type->name) == nullptr) types_.push_back(type);
}

const TypeInfo* TypeRegistry::Find(std::string_view typeName) const {
    auto it = std::find_if(types_.begin(), types_.end(),
                           [&](const TypeInfo* t) { return t->name == typeName; });
    return it == types_.end() ? nullptr : *it;
}

}  // namespace gf
