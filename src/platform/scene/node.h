// A placed node of the scene: name, active flag, parent and ordered children, local pose, tag
// and layer, and the components that hang on it. The scene owns every node; keep a
// Handle<Node> across frames, never a raw pointer.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/math/math.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace gf {

class Scene;

class Node final : public Object {
public:
    ~Node() override;

    Scene& scene() const { return *scene_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // `tag` and `layer` are declared with the fields below, where they lie in memory.

    // --- activation --------------------------------------------------------------------------
    bool activeSelf() const { return activeSelf_; }
    /// Active itself and every ancestor active.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // --- hierarchy ---------------------------------------------------------------------------
    Node* parent() const { return parent_; }
    const std::vector<Node*>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    Node* child(size_t i) const { return children_[i]; }
    /// Moves this node under `parent` (nullptr: a root), last among its children. With
    /// `keepWorldPose` the world pose stays as it was.
    void SetParent(Node* parent, bool keepWorldPose = true);
    /// Moves this node to the end of its siblings (drawn last, so on top, among widgets).
    void SetAsLastSibling();
    /// The descendant at a relative path of names ("Arm/Hand"); "" is this node.
    Node* FindRelative(std::string_view path) const;
    /// The names from the scene root down to this node, joined by '/'.
    std::string Path() const;
    /// Keep this node (moved to the roots) when the next scene loads.
    void MarkSurvivesLoads();
    bool survivesLoads() const { return survivesLoads_; }

    // --- transform ---------------------------------------------------------------------------
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    // A write of the pose a node already has leaves its branch's world poses as they are:
    // brains and clips set every enemy's pose each frame, most of it unchanged in a packed
    // fight, and each mark sent the next reader through the whole branch again. The compare is
    // here, in the caller: out of line, a rotation arrived in two halves that the callee read
    // back whole, and waiting for that cost more than the rest of the write.
    void SetLocalPosition(Vec3 p) {
        if (p != localPosition_) StoreLocalPosition(p);
    }
    void SetLocalRotation(Quat q) {
        const Quat n = glm::normalize(q);
        if (n != localRotation_) StoreLocalRotation(n);
    }
    void SetLocalScale(Vec3 s) {
        if (s != localScale_) StoreLocalScale(s);
    }

    // World poses are worked out on the first read after a change; a frame reads them some
    // fifteen times as often as they change, so the check for a change is made in the caller.
    Vec3 position() const { return Vec3(localToWorld()[3]); }
    Quat rotation() const {
        if (worldDirty_) UpdateWorld();
        return worldRotation_;
    }
    /// World scale, ignoring any shear from rotated, non-uniformly scaled parents.
    Vec3 lossyScale() const;
    void SetPosition(Vec3 world);
    void SetRotation(Quat world) {
        SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * world : world);
    }
    void SetPositionAndRotation(Vec3 world, Quat rotation);

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    const Mat4& localToWorld() const {
        if (worldDirty_) UpdateWorld();
        return localToWorld_;
    }
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
    /// Turns the node so that its forward (+z) points at `target`; a zero direction keeps it.
    void LookAt(Vec3 target, Vec3 worldUp = Vec3(0, 1, 0));

    // For walks over many nodes that ask the memory a few nodes ahead: only the lines the walk
    // will read (see the layout below), so that the cold rest does not push out what is in use.
    /// The line a local rotation or scale write and a dirty check read.
    void PrefetchLocalRotation() const { __builtin_prefetch(this); }
    /// That line and the one with the local position, the children and the scene, which a
    /// position write, a mark of a clean branch and a component's way to its scene read; not
    /// the world matrix, nor the cold lines.
    void PrefetchLocalPose() const {
        __builtin_prefetch(this);
        __builtin_prefetch(&worldRotation_);
    }
    /// The line with the world matrix, which the physics sync compares for every collider.
    void PrefetchWorldMatrix() const { __builtin_prefetch(&localToWorld_); }

    // --- components --------------------------------------------------------------------------
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        return static_cast<T*>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    /// Adds a component created elsewhere (by content loading, through its TypeInfo).
    Component* Attach(std::unique_ptr<Component> component);

    /// The first component on this node that is (or derives from) T; destroyed ones excluded.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (!c->isDestroyed())
                if (auto* t = As<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (!c->isDestroyed())
                if (auto* t = As<T>(c.get())) out.push_back(t);
    }
    /// `c` as a T, or nullptr. A final component type is known by its type info alone: one
    /// pointer comparison instead of a failed dynamic_cast's walk and name comparisons, which
    /// made up a third of a frame full of look-ups.
    template <class T>
    static T* As(Component* c) {
        if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>)
            return &c->typeInfo() == &TypeOf<T>() ? static_cast<T*>(c) : nullptr;
        else
            return dynamic_cast<T*>(c);
    }
    Component* GetComponent(const TypeInfo& type) const;

    /// This node first, then its descendants depth-first in child order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Node* c : children_)
            if (T* t = c->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents(out);
        for (Node* c : children_) c->GetComponentsInChildren(out, includeInactive);
    }
    /// This node first, then each ancestor.
    template <class T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->parent_)
            if (T* t = n->GetComponent<T>()) return t;
        return nullptr;
    }

    /// Destroys the node, its children and their components at the end of the frame.
    void Destroy();
    bool isDestroyed() const { return destroyPending_; }

private:
    friend class Scene;
    friend class Component;
    Node(Scene& scene, std::string name);

    void StoreLocalPosition(Vec3 p);
    void StoreLocalRotation(Quat q);
    void StoreLocalScale(Vec3 s);
    void MarkWorldDirty();
    /// Works out the world matrix and rotation of a node whose pose changed.
    void UpdateWorld() const;
    void RefreshActiveInHierarchy();

    // Laid out by use, each group in as few cache lines as it can: in a big fight every frame
    // writes and reads the poses of thousands of nodes scattered over memory, and each line a
    // pose touches is a likely miss. The class is aligned to a line, so the groups stay where
    // they are put.
    //
    // Line 0, everything a clip's rotation write, a dirty or active check and a walk up the
    // parents for the world scale (the physics sync's, per collider and step) touch: the
    // parent, the local rotation and scale, the layer the sync compares, and the flags.
    Node* parent_ = nullptr;
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};

public:
    /// Collision layer number (see LayerTable).
    int layer = 0;

private:
    mutable bool worldDirty_ = true;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    bool awake_ = false;  // built into the live scene (not a file still being loaded)
    bool survivesLoads_ = false;
    mutable bool inverseCurrent_ = false;  // worldToLocal_ is the inverse of localToWorld_

    // Line 1: the world matrix, which position reads and the physics sync compares.
    alignas(64) mutable Mat4 localToWorld_{1.0f};

    // Line 2: the rest of what a world update and a mark of the branch touch; position writes
    // are a few per enemy and frame, against some thirty rotations.
    mutable Quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localPosition_{0.0f};
    std::vector<Node*> children_;
    Scene* scene_;

    // Cold: what only look-ups, loads and tear-down read, and the inverse of the world matrix
    // that world-position writes of children read (scenery bobbing under a still parent asks
    // for the same one every frame).
    mutable Mat4 worldToLocal_{1.0f};
    std::vector<std::unique_ptr<Component>> components_;
    size_t sceneIndex_ = 0;
    std::string name_;

public:
    std::string tag;
};

}  // namespace gf
