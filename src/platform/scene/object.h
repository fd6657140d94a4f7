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

class Object;

namespace object_table {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
    uint32_t nextFree = 0;
};

// The table's storage, read inline by every resolve: a crowd's frame resolves thousands of
// handles, and each went through a call and a check that the table had been made. Plain
// values that start as zero, so that they hold before any constructor runs.
inline const Slot* slots = nullptr;
inline uint32_t slotCount = 0;
inline uint64_t deaths = 0;

}  // namespace object_table

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }

    /// The live object behind `id`, or nullptr once it has died.
    static Object* Resolve(ObjectId id) {
        if (id.index == 0 || id.index >= object_table::slotCount) return nullptr;
        const object_table::Slot& slot = object_table::slots[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }

    /// Grows by one whenever any object dies: while it stays the same, whatever resolved
    /// before still resolves to the same object.
    static uint64_t deaths() { return object_table::deaths; }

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

/// What a handle resolved to, kept beside it by a component that resolves the handle every
/// frame: the object table is large and each resolve reads a slot of it, a likely miss among
/// thousands of enemies. Holds while the handle is the same and no object has died since, the
/// common case, in which no slot is read; otherwise it resolves again. Answers as get() would.
template <class T>
class ResolvedHandle {
public:
    T* Get(const Handle<T>& handle) const {
        if (handle.id() == id_ && deathsAt_ == Object::deaths()) return object_;
        id_ = handle.id();
        object_ = handle.get();
        deathsAt_ = Object::deaths();
        return object_;
    }

private:
    mutable T* object_ = nullptr;
    mutable ObjectId id_;
    mutable uint64_t deathsAt_ = ~uint64_t{0};
};

}  // namespace gf
