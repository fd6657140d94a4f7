// The enabled components of one kind that a facility works through each frame (cameras,
// widgets, mesh renderers, lights, lines), so that no frame walks the scene to find them.
//
// A component joins its facility's list when enabled and leaves when disabled or destroyed:
//
//   void MeshRenderer::OnEnabled() { membership_.Join(RenderSystem::RenderersOf(engine()), this); }
//   void MeshRenderer::OnDisabled() { membership_.Leave(); }
//
// The engine destroys the scene before its systems, so a list outlives its members.
#pragma once

#include <algorithm>
#include <vector>

namespace gf {

template <class T>
class ComponentList {
public:
    void Add(T* item) {
        if (std::find(items_.begin(), items_.end(), item) == items_.end()) items_.push_back(item);
    }
    void Remove(T* item) { std::erase(items_, item); }
    /// In the order they joined.
    const std::vector<T*>& items() const { return items_; }
    size_t size() const { return items_.size(); }

private:
    std::vector<T*> items_;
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
        if (list_) list_->Add(self_);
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
