// The enabled components of one kind that a facility works through each frame (cameras,
// widgets, mesh renderers, lights, lines), so that no frame walks the scene to find them.
//
// A component joins its facility's list when enabled and leaves when disabled or destroyed:
//
//   void MeshRenderer::OnEnabled() { membership_.Join(RenderSystem::RenderersOf(engine()), this); }
//   void MeshRenderer::OnDisabled() { membership_.Leave(); }
//
// The engine destroys the scene before its systems, so a list outlives its members. Readers skip
// null entries, which a list walked with BeginWalk/EndWalk holds while the walk runs.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace gf {

template <class T>
class ComponentList {
public:
    void Add(T* item) {
        if (std::find(items_.begin(), items_.end(), item) != items_.end()) return;
        items_.push_back(item);
        ++changes_;
    }
    /// An item known not to be on the list (a membership joining, having left first): no
    /// search of the list, which at every spawn read the whole renderer list once per renderer.
    void Append(T* item) {
        items_.push_back(item);
        ++changes_;
    }
    void Remove(T* item) {
        auto it = std::find(items_.begin(), items_.end(), item);
        if (it == items_.end()) return;
        ++changes_;
        if (walking_ > 0) {
            *it = nullptr;  // the walk's indices stay valid; the gap closes when it ends
            gaps_ = true;
        } else {
            items_.erase(it);
        }
    }
    /// In the order they joined. During a walk, members that left read as nullptr.
    const std::vector<T*>& items() const { return items_; }
    size_t size() const { return items_.size(); }
    /// Grows whenever a member joins or leaves: a facility caching what it derives from the
    /// members rebuilds only when this moved.
    uint64_t changes() const { return changes_; }
    void Reserve(size_t n) { items_.reserve(n); }

    /// Brackets a walk by index in which members may leave (a hit handler switching an effect
    /// off); members that join meanwhile are appended.
    void BeginWalk() { ++walking_; }
    void EndWalk() {
        if (--walking_ == 0 && gaps_) {
            std::erase(items_, nullptr);
            gaps_ = false;
        }
    }

private:
    std::vector<T*> items_;
    uint64_t changes_ = 0;
    int walking_ = 0;
    bool gaps_ = false;
};

/// A component's place on one list; leaving is automatic when the component goes.
template <class T>
class ListMembership {
public:
    ListMembership() = default;
    ListMembership(const ListMembership&) = delete;
    ListMembership& operator=(const ListMembership&) = delete;
    ~ListMembership() { Leave(); }

    /// Joins `list` (nullptr: no facility to join, as in an engine without it).
    void Join(ComponentList<T>* list, T* self) {
        Leave();
        list_ = list;
        self_ = self;
        if (list_) list_->Append(self_);
    }
    void Leave() {
        if (list_) list_->Remove(self_);
        list_ = nullptr;
    }

private:
    ComponentList<T>* list_ = nullptr;
    T* self_ = nullptr;
};

}  // namespace gf
