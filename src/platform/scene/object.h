// Identity of engine objects (nodes, components) and weak handles to them.
//
// Every live object owns a slot in one object table. A handle stores the slot and the slot's
// generation at the time it was taken; when the object dies the generation moves on, so the
// handle reads as absent instead of dangling. Resolving a handle is two loads and a compare.
#pragma once

#include <cstdint>
#include <vector>

namespace gf {

struct ObjectId {
    uint32_t index = 0;  // 0 is never a live object
    uint32_t generation = 0;
    friend bool operator==(ObjectId, ObjectId) = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }

    /// The live object behind `id`, or nullptr once it has died.
    static Object* Resolve(ObjectId id);

private:
    ObjectId id_;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(T* object) : id_(object ? object->id() : ObjectId{}) {}  // NOLINT: implicit by design

    T* get() const { return static_cast<T*>(Object::Resolve(id_)); }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    ObjectId id() const { return id_; }
    void reset() { id_ = {}; }
    bool operator==(const Handle& other) const { return id_ == other.id_; }

private:
    ObjectId id_;
};

}  // namespace gf
