#include "platform/scene/object.h"

namespace gf {
namespace {

// One table for the process: handles must stay valid across scene loads and engines in tests.
struct ObjectTable {
    std::vector<object_table::Slot> slots = std::vector<object_table::Slot>(1);  // 0 stays empty
    uint32_t freeHead = 0;

    ObjectId Acquire(Object* object) {
        uint32_t index;
        if (freeHead != 0) {
            index = freeHead;
            freeHead = slots[index].nextFree;
        } else {
            index = static_cast<uint32_t>(slots.size());
            slots.emplace_back();
            object_table::slots = slots.data();
            object_table::slotCount = static_cast<uint32_t>(slots.size());
        }
        slots[index].object = object;
        return {index, slots[index].generation};
    }

    void Release(ObjectId id) {
        object_table::Slot& slot = slots[id.index];
        slot.object = nullptr;
        ++slot.generation;
        slot.nextFree = freeHead;
        freeHead = id.index;
        ++object_table::deaths;
    }
};

// Never freed: objects with static storage may die after the statics of this file, and the
// inline resolve reads the storage directly.
ObjectTable& Table() {
    static auto* table = new ObjectTable();
    return *table;
}

}  // namespace

Object::Object() : id_(Table().Acquire(this)) {}

Object::~Object() {
    Table().Release(id_);
}

}  // namespace gf
