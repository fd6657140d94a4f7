// The live world: every node, the per-phase lists of components, the routines and delayed calls
// of the loaded scene, and the queue of objects to destroy at the end of the frame.
//
// One Scene lives as long as the engine. Loading a scene file destroys every root node that
// was not marked to survive loads and builds the file's nodes in their place.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/memory/slot_pool.h"
#include "platform/random/random.h"
#include "platform/routines/routine_scheduler.h"
#include "platform/scene/delayed_calls.h"
#include "platform/scene/node.h"

namespace gf {

class Engine;

class Scene {
public:
    explicit Scene(Engine& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return *engine_; }
    Random& random() { return random_; }
    RoutineScheduler& routines() { return routines_; }
    DelayedCalls& delayedCalls() { return delayedCalls_; }

    /// A new node, a root when `parent` is null. While a file is being built the node stays
    /// dormant: its components get no hooks until the build is accepted.
    Node* CreateNode(std::string name, Node* parent = nullptr);
    const std::vector<Node*>& roots() const { return roots_; }
    size_t nodeCount() const { return nodes_.size(); }
    /// The node at a path of names from the roots ("Level/Area 1"), or nullptr.
    Node* FindPath(std::string_view path) const;
    /// Grows whenever a node leaves its parent (moved elsewhere or taken away): what is cached
    /// about paths up the tree holds while this stays the same.
    uint64_t hierarchyChanges() const { return hierarchyChanges_; }

    /// The first component of type T in the scene, roots in order, each depth-first.
    template <class T>
    T* FindComponent(bool includeInactive = false) const {
        for (Node* root : roots_)
            if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void FindComponents(std::vector<T*>& out, bool includeInactive = false) const {
        for (Node* root : roots_) root->GetComponentsInChildren(out, includeInactive);
    }
    Component* FindComponent(const TypeInfo& type, bool includeInactive = false) const;

    // --- phases, called by the engine's frame ---------------------------------------------------
    void RunFirstEnabled();
    void RunPhysicsSteps();
    void RunFrameSteps();
    void RunLateFrameSteps();
    void BroadcastAppPaused(bool paused);
    /// Destroys what was destroyed this frame: disabled and destroyed hooks, then freed.
    void FlushDestroyed();
    /// For a scene load: destroys every root not marked to survive loads, at once.
    void DestroyAllExceptSurvivors();

    // --- building files -------------------------------------------------------------------------
    /// While a build is open, new nodes are dormant.
    void BeginBuild() { ++building_; }
    void EndBuild() { --building_; }
    /// Brings a dormant subtree to life: created and enabled hooks for what is active.
    void Awaken(Node* root);
    /// Frees a dormant subtree at once, calling no hooks (a refused file).
    void DiscardDormant(Node* root);

    /// Slot of the single-instance registry for one component type.
    ObjectId& SingletonSlot(uint32_t typeSlot);

private:
    friend class Node;
    friend class Component;

    enum List { kFrameList, kLateList, kPhysicsList, kListCount };

    void OnAttached(Component* c);
    void CreateComponent(Component* c);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void OnActivationChanged(Node* node);
    void QueueDestroy(Node* node);
    void QueueDestroy(Component* c);
    void DestroyNodeNow(Node* node);
    void DestroyComponentNow(Component* c);
    void FreeNode(Node* node);
    void RemoveFromLists(Component* c);
    void CompactLists();
    void Unlink(Node* node);
    void RunList(List list, void (Component::*hook)());
    static size_t BandOf(const Component* c);

    Engine* engine_;
    uint64_t hierarchyChanges_ = 0;
    Random random_;
    RoutineScheduler routines_;
    DelayedCalls delayedCalls_;
    // Every node lives in a slot of this pool, in the order made (see SlotPool).
    SlotPool nodePool_;
    std::vector<Node*> nodes_;
    std::vector<Node*> roots_;
    static constexpr size_t kBands = static_cast<size_t>(StepOrder::Count);
    // A member of a hook list, with its component's live_ beside it: the parked enemies of a
    // level (and of a fight's replacements) stay on the lists, and a walk that asked each of
    // them met a miss per component and frame for nothing.
    struct Listed {
        Component* component;
        bool live;
    };
    void SetListedLive(Component* c, bool live);
    // Per hook, one list per step-order band, each in the order its members joined.
    std::vector<Listed> lists_[kListCount][kBands];
    // Each list's `live` flags again, 64 to a word: a level's lists are mostly parked members
    // (some 650 entries for 65 live in a fight of level 9), and a walk that tested every entry
    // spent most of its time on the ones it passed.
    std::vector<uint64_t> liveWords_[kListCount][kBands];
    void SetLiveBit(int list, size_t band, size_t index, bool live);
    /// The first entry at or after `from` and before `end` whose live flag is set, else `end`.
    size_t NextLive(int list, size_t band, size_t from, size_t end) const;
    bool listsDirty_ = false;
    std::vector<Handle<Component>> firstEnabledQueue_;
    std::vector<Handle<Component>> firstEnabledWork_;
    std::vector<Handle<Node>> destroyNodes_;
    std::vector<Handle<Component>> destroyComponents_;
    std::vector<ObjectId> singletons_;
    int building_ = 0;
};

}  // namespace gf
