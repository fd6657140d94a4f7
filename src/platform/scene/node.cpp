#include "platform/scene/node.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/scene.h"

namespace gf {

Node::Node(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

Node::~Node() = default;

void Node::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

void Node::RefreshActiveInHierarchy() {
    const bool now = activeSelf_ && (parent_ == nullptr || parent_->activeInHierarchy_);
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Before any hook runs: a hook may ask any component here whether it is active.
    for (const auto& c : components_) c->activeAndEnabled_ = now && c->live_;
    scene_->OnActivationChanged(this);
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActiveInHierarchy();
}

void Node::SetParent(Node* parent, bool keepWorldPose) {
    if (parent == parent_ || parent == this) return;
    for (Node* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    const Vec3 worldPosition = position();
    const Quat worldRotation = rotation();
    const Vec3 worldScale = lossyScale();
    scene_->Unlink(this);
    parent_ = parent;
    if (parent)
        parent->children_.push_back(this);
    else
        scene_->roots_.push_back(this);
    if (keepWorldPose) {
        const Vec3 parentScale = parent ? parent->lossyScale() : Vec3(1.0f);
        localScale_ =
            worldScale / glm::max(glm::abs(parentScale), Vec3(1e-6f)) * glm::sign(parentScale);
        localRotation_ = parent ? glm::inverse(parent->rotation()) * worldRotation : worldRotation;
        localPosition_ = parent ? parent->InverseTransformPoint(worldPosition) : worldPosition;
    }
    MarkWorldDirty();
    RefreshActiveInHierarchy();
}

void Node::SetAsLastSibling() {
    Node* parent = parent_;
    scene_->Unlink(this);
    parent_ = parent;
    if (parent)
        parent->children_.push_back(this);
    else
        scene_->roots_.push_back(this);
}

Node* Node::FindRelative(std::string_view path) const {
    const Node* node = this;
    while (!path.empty() && node) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Node* next = nullptr;
        for (Node* c : node->children_)
            if (c->name_ == part && !c->destroyPending_) {
                next = c;
                break;
            }
        node = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Node*>(node);
}

std::string Node::Path() const {
    std::string path = name_;
    for (const Node* p = parent_; p; p = p->parent_) path = p->name_ + "/" + path;
    return path;
}

void Node::MarkSurvivesLoads() {
    if (parent_) SetParent(nullptr, true);
    survivesLoads_ = true;
}

// --- transform -----------------------------------------------------------------------------------

void Node::MarkWorldDirty() {
    // A clean node never has a dirty ancestor, so an already dirty node's subtree is dirty too.
    if (worldDirty_) return;
    worldDirty_ = true;
    for (Node* c : children_) c->MarkWorldDirty();
}

void Node::UpdateWorld() const {
    if (!worldDirty_) return;
    Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.0f), localScale_);
    if (parent_) {
        localToWorld_ = parent_->localToWorld() * local;
        worldRotation_ = parent_->rotation() * localRotation_;
    } else {
        localToWorld_ = local;
        worldRotation_ = localRotation_;
    }
    worldDirty_ = false;
    inverseCurrent_ = false;
}

void Node::StoreLocalPosition(Vec3 p) {
    localPosition_ = p;
    MarkWorldDirty();
}

void Node::StoreLocalRotation(Quat q) {
    localRotation_ = q;
    MarkWorldDirty();
}

void Node::StoreLocalScale(Vec3 s) {
    localScale_ = s;
    MarkWorldDirty();
}

Vec3 Node::lossyScale() const {
    Vec3 s = localScale_;
    for (const Node* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

void Node::SetPosition(Vec3 world) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

void Node::SetPositionAndRotation(Vec3 world, Quat rotation) {
    SetPosition(world);
    SetRotation(rotation);
}

Vec3 Node::TransformPoint(Vec3 local) const {
    return Vec3(localToWorld() * Vec4(local, 1.0f));
}

Vec3 Node::InverseTransformPoint(Vec3 world) const {
    // Kept until the world matrix changes: the same general inverse as ever (a cheaper affine
    // one rounds differently, and fights follow every last bit of a pose), worked out once.
    UpdateWorld();
    if (!inverseCurrent_) {
        worldToLocal_ = glm::inverse(localToWorld_);
        inverseCurrent_ = true;
    }
    return Vec3(worldToLocal_ * Vec4(world, 1.0f));
}

void Node::LookAt(Vec3 target, Vec3 worldUp) {
    const Vec3 direction = target - position();
    if (glm::dot(direction, direction) < 1e-12f) return;
    SetRotation(glm::quatLookAtLH(glm::normalize(direction), worldUp));
}

// --- components ---------------------------------------------------------------------------------

Component* Node::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->node_ = this;
    components_.push_back(std::move(component));
    scene_->OnAttached(c);
    return c;
}

Component* Node::GetComponent(const TypeInfo& type) const {
    for (const auto& c : components_)
        if (!c->isDestroyed() && &c->typeInfo() == &type) return c.get();
    return nullptr;
}

void Node::Destroy() {
    scene_->QueueDestroy(this);
}

}  // namespace gf
