/*
 * Runs the life cycle of a scene's nodes and components, from pooled allocation through hooks and
 * per-frame steps to deferred destruction. Attaching puts a component on the step lists its type's
 * hook bits ask for, and creation and enabling follow once its node is awake and active in the
 * hierarchy. Enabling queues the first-enabled hook, and RunList passes over a component until
 * RunFirstEnabled has run that hook. Destroying only marks and queues; FlushDestroyed later runs
 * the closing hooks and frees the memory. List positions live in both the lists and the
 * components, so removal leaves a hole and CompactLists closes the holes afterwards.
 */
#include "platform/scene/scene.h"

#include <algorithm>
#include <bit>

#include "platform/engine/engine.h"

namespace gf {

namespace {
constexpr size_t kStepsAhead = 4;

// The first two lines of a component: the flags the walk checks and the fields most steps read.
void PrefetchStart(const Component* c) {
    // A prefetch is only a hint and does not fault, so the second address may lie past the end of
    // a small component.
    __builtin_prefetch(c);
    __builtin_prefetch(reinterpret_cast<const char*>(c) + 64);
}

// An enemy is some thirty nodes: a block holds several, and a scene of a few nodes wastes little.
constexpr size_t kNodesPerBlock = 256;
}  // namespace

// The pool takes Node's alignment as well as its size, because Node is aligned to a cache line and
// its field groups rely on that.
Scene::Scene(Engine& engine)
    : engine_(&engine), nodePool_(sizeof(Node), alignof(Node), kNodesPerBlock) {}

Scene::~Scene() {
    // Tear down without hooks: the engine is going away, nothing may run any more.
    roots_.clear();
    // Components go in a first pass over all nodes, so a component's destructor runs while every
    // node still exists.
    for (Node* n : nodes_) {
        n->children_.clear();
        n->components_.clear();
    }
    for (Node* n : nodes_) {
        // Nodes were built by placement new in pool slots, so the destructor is called by hand
        // before the slot goes back.
        n->~Node();
        nodePool_.Free(n);
    }
    nodes_.clear();
}

Node* Scene::CreateNode(std::string name, Node* parent) {
    // Room first, so that the push below cannot throw and lose the node.
    if (nodes_.size() == nodes_.capacity()) nodes_.reserve(std::max<size_t>(64, 2 * nodes_.size()));
    void* slot = nodePool_.Allocate();
    Node* node = new (slot) Node(*this, std::move(name));
    // The node remembers its place in nodes_, which lets FreeNode remove it without a search.
    node->sceneIndex_ = nodes_.size();
    // While building_ is not zero the node stays dormant: components attached to it are listed but
    // get no hooks until Awaken.
    node->awake_ = building_ == 0;
    nodes_.push_back(node);
    node->parent_ = parent;
    if (parent) {
        parent->children_.push_back(node);
        // The accessor is used rather than the field because it brings a dirty parent up to date
        // first.
        node->localToWorld_ = parent->localToWorld();
        node->activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        roots_.push_back(node);
    }
    return node;
}

// Takes the first name as a root and hands the rest to FindRelative: "A/B/C" looks for root "A",
// then "B/C" below it. Several roots may share a name, so a root without the rest of the path does
// not end the search. Roots waiting for destruction are passed over.
Node* Scene::FindPath(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (Node* root : roots_) {
        if (root->name_ != first || root->destroyPending_) continue;
        if (slash == std::string_view::npos) return root;
        if (Node* found = root->FindRelative(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// Depth-first search with its own stack. Roots and children are pushed in reverse so that they pop
// in their proper order, and a node comes before its descendants. Skipping an inactive node skips
// its whole branch, since its children are never pushed.
Component* Scene::FindComponent(const TypeInfo& type, bool includeInactive) const {
    std::vector<Node*> stack;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(*it);
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (!includeInactive && !n->activeInHierarchy()) continue;
        if (Component* c = n->GetComponent(type)) return c;
        for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it) stack.push_back(*it);
    }
    return nullptr;
}

// Grows the table on demand; a new entry is the default id, which resolves to nullptr. Growth may
// move the storage, so the returned reference must not be kept across a call with a higher slot.
ObjectId& Scene::SingletonSlot(uint32_t typeSlot) {
    if (typeSlot >= singletons_.size()) singletons_.resize(typeSlot + 1);
    return singletons_[typeSlot];
}

// --- life cycle
// -----------------------------------------------------------------------------------

void Scene::OnAttached(Component* c) {
    // Listing comes before any hook and happens even on a dormant or inactive node, so that later
    // enabling only has to flip the live flag.
    const uint32_t hooks = c->typeInfo().hooks;
    const std::pair<List, uint32_t> wanted[] = {
        {kFrameList, kHookFrame}, {kLateList, kHookLateFrame}, {kPhysicsList, kHookPhysicsStep}};
    for (auto [list, bit] : wanted) {
        if (!(hooks & bit)) continue;
        auto& members = lists_[list][BandOf(c)];
        c->listIndex_[list] = static_cast<uint32_t>(members.size());
        members.push_back({c, c->live_});
        SetLiveBit(list, BandOf(c), members.size() - 1, c->live_);
    }
    Node* node = c->node_;
    if (!node->awake_ || !node->activeInHierarchy_) return;
    CreateComponent(c);
    // OnCreated may have disabled or destroyed the component, switched the node off, or already
    // led to it being enabled, so each condition is read again after it.
    if (c->enabled_ && !c->destroyPending_ && node->activeInHierarchy_ && !c->live_)
        EnableComponent(c);
}

void Scene::CreateComponent(Component* c) {
    // Set before the hook, so that an activation change caused inside OnCreated does not create
    // the component a second time.
    c->created_ = true;
    c->OnCreated();
}

void Scene::EnableComponent(Component* c) {
    // The flags and list bits change before OnEnabled runs, so the hook sees the component as live
    // and a nested activation change does not enable it twice.
    c->live_ = true;
    SetListedLive(c, true);
    c->activeAndEnabled_ = c->node_->activeInHierarchy_;
    c->OnEnabled();
    // Queued at most once at a time: switching off and on again before the queue runs adds no
    // second entry. The queue holds handles, as the component may die before its turn.
    if (!c->firstEnabledDone_ && !c->firstEnabledQueued_) {
        c->firstEnabledQueued_ = true;
        firstEnabledQueue_.emplace_back(c);
    }
}

void Scene::DisableComponent(Component* c) {
    c->live_ = false;
    SetListedLive(c, false);
    c->activeAndEnabled_ = false;
    c->OnDisabled();
}

void Scene::OnActivationChanged(Node* node) {
    if (!node->awake_ || node->destroyPending_) return;
    // Indexed walk: a hook may add components to this node.
    if (node->activeInHierarchy_) {
        for (size_t i = 0; i < node->components_.size(); ++i) {
            Component* c = node->components_[i].get();
            if (c->destroyPending_) continue;
            // A component attached while its node was dormant or inactive gets its OnCreated here,
            // on the first activation.
            if (!c->created_) CreateComponent(c);
            if (c->enabled_ && !c->live_ && !c->destroyPending_ && node->activeInHierarchy_)
                EnableComponent(c);
        }
    } else {
        for (size_t i = 0; i < node->components_.size(); ++i) {
            Component* c = node->components_[i].get();
            if (c->live_) DisableComponent(c);
            // A node switched off stops its routines, as they could not sensibly go on.
            routines_.StopAll(c->id());
        }
    }
}

// Wakes a branch built dormant. All its nodes are marked awake before the first hook runs, since
// OnActivationChanged ignores a node that is not. The second loop reads the active and destroy
// flags afresh, because an earlier node's hook may have changed them.
void Scene::Awaken(Node* root) {
    std::vector<Node*> order;
    std::vector<Node*> stack{root};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        n->awake_ = true;
        order.push_back(n);
        for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it) stack.push_back(*it);
    }
    for (Node* n : order) {
        if (n->activeInHierarchy_ && !n->destroyPending_) OnActivationChanged(n);
    }
}

// Throws away a branch without running any hooks, unlike DestroyNodeNow. Components leave the step
// lists before they are freed, so no list keeps a pointer to a dead one, and all components are
// gone before the first node is.
void Scene::DiscardDormant(Node* root) {
    Unlink(root);
    std::vector<Node*> stack{root};
    std::vector<Node*> all;
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        all.push_back(n);
        for (Node* c : n->children_) stack.push_back(c);
    }
    for (Node* n : all) {
        for (auto& c : n->components_) RemoveFromLists(c.get());
        n->components_.clear();
        n->children_.clear();
    }
    for (Node* n : all) FreeNode(n);
    CompactLists();
}

void Scene::RunFirstEnabled() {
    // Band by band (SetupOrder): a later band starts only when no earlier step is due, even one
    // that an earlier step caused by switching a node on; each pass keeps the order enabled.
    while (!firstEnabledQueue_.empty()) {
        auto orderOf = [](const Component* c) { return c->typeInfo().setupOrder; };
        // Stays at Count if every queued handle is dead; then nothing is kept, the queue empties
        // and the loop ends.
        SetupOrder lowest = SetupOrder::Count;
        for (Handle<Component>& h : firstEnabledQueue_)
            if (Component* c = h.get()) lowest = std::min(lowest, orderOf(c));
        firstEnabledWork_.clear();
        size_t kept = 0;
        // Splits the queue in place: with orders 2, 0, 2, 0 the two 0s move to the work list and
        // the two 2s close up at the front. Hooks then append to the queue without disturbing the
        // work list being walked.
        for (Handle<Component>& h : firstEnabledQueue_) {
            Component* c = h.get();
            if (!c) continue;
            if (orderOf(c) == lowest)
                firstEnabledWork_.push_back(h);
            else
                firstEnabledQueue_[kept++] = h;
        }
        firstEnabledQueue_.resize(kept);
        for (Handle<Component>& h : firstEnabledWork_) {
            Component* c = h.get();
            if (!c) continue;
            // Cleared before the checks, so a component that is switched off by now is queued
            // afresh the next time it is enabled.
            c->firstEnabledQueued_ = false;
            if (c->firstEnabledDone_ || !c->isActiveAndEnabled() || c->destroyPending_) continue;
            c->firstEnabledDone_ = true;
            c->OnFirstEnabled();
        }
        firstEnabledWork_.clear();
    }
}

// The value indexes the per-band arrays directly, so it must stay below kBands.
size_t Scene::BandOf(const Component* c) {
    return static_cast<size_t>(c->typeInfo().stepOrder);
}

void Scene::RunList(List list, void (Component::*hook)()) {
    // Those that join during the walk wait for the next frame, whatever their band.
    size_t counts[kBands];
    for (size_t band = 0; band < kBands; ++band) counts[band] = lists_[list][band].size();
    for (size_t band = 0; band < kBands; ++band) {
        auto& components = lists_[list][band];
        const size_t count = counts[band];
        // A crowd's components lie scattered over the heap and each step starts with a miss
        // on its flags and its first fields: a few live members ahead they are asked for, so
        // the misses overlap instead of queueing one behind the other.
        size_t ahead = 0;
        // Counts the live members already asked for beyond the current one. With all members live,
        // the walk at 0 asks for 1 to 4; at 1 the lead has dropped to 3, so it asks for 5 alone.
        size_t lead = 0;
        // Live flags are read as the walk reaches each member: a step that switches a later
        // member on or off is seen, as it was when every entry was tested in turn.
        for (size_t i = NextLive(list, band, 0, count); i < count;
             i = NextLive(list, band, i + 1, count)) {
            if (lead > 0) --lead;
            // The walk has caught up with the look-ahead, as on the first member, so the
            // look-ahead starts again from here.
            if (ahead <= i) {
                ahead = i;
                lead = 0;
            }
            while (lead < kStepsAhead && ahead < count) {
                ahead = NextLive(list, band, ahead + 1, count);
                if (ahead < count) PrefetchStart(components[ahead].component);
                ++lead;
            }
            Component* c = components[i].component;
            // Reading through the pointer needs no null check: RemoveFromLists clears the live bit
            // together with the entry, so NextLive does not stop at a hole.
            if (c->live_ && c->firstEnabledDone_ && !c->destroyPending_) (c->*hook)();
        }
    }
}

// One bit per list entry, 64 to a word: index 70 is bit 6 of word 1. The words grow as needed,
// with new bits reading as not live.
void Scene::SetLiveBit(int list, size_t band, size_t index, bool live) {
    std::vector<uint64_t>& words = liveWords_[list][band];
    const size_t word = index / 64;
    if (word >= words.size()) words.resize(word + 1, 0);
    const uint64_t bit = uint64_t{1} << (index % 64);
    words[word] = live ? words[word] | bit : words[word] & ~bit;
}

// Returns the first live index in [from, end), or end if there is none. With bits 3 and 130 set, a
// search from 4 masks off bit 3, finds words 0 and 1 empty and returns 2 * 64 + 2 = 130.
size_t Scene::NextLive(int list, size_t band, size_t from, size_t end) const {
    const std::vector<uint64_t>& words = liveWords_[list][band];
    size_t word = from / 64;
    if (from >= end || word >= words.size()) return end;
    uint64_t bits = words[word] & (~uint64_t{0} << (from % 64));
    while (bits == 0) {
        if (++word >= words.size() || word * 64 >= end) return end;
        bits = words[word];
    }
    // The last word may hold bits of members at or past end, such as those that joined during the
    // walk, hence the clamp.
    return std::min(end, word * 64 + static_cast<size_t>(std::countr_zero(bits)));
}

void Scene::RunPhysicsSteps() {
    RunList(kPhysicsList, &Component::OnPhysicsStep);
}
void Scene::RunFrameSteps() {
    RunList(kFrameList, &Component::OnFrame);
}
void Scene::RunLateFrameSteps() {
    RunList(kLateList, &Component::OnLateFrame);
}

void Scene::BroadcastAppPaused(bool paused) {
    // Both loops go by index and read the size each time, so a hook that adds nodes or components
    // does not break the walk.
    for (size_t i = 0; i < nodes_.size(); ++i) {
        Node* n = nodes_[i];
        if (!n->awake_ || !n->activeInHierarchy_) continue;
        for (size_t k = 0; k < n->components_.size(); ++k) {
            Component* c = n->components_[k].get();
            if (c->live_ && !c->destroyPending_) c->OnAppPaused(paused);
        }
    }
}

// --- destruction
// ----------------------------------------------------------------------------------

void Scene::QueueDestroy(Node* node) {
    // The whole branch is marked at once, so look-ups that exclude destroyed components miss it
    // straight away, but only the top node is queued, as DestroyNodeNow collects the rest.
    if (node->destroyPending_) return;
    std::vector<Node*> stack{node};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        n->destroyPending_ = true;
        for (auto& c : n->components_) c->destroyPending_ = true;
        for (Node* child : n->children_) stack.push_back(child);
    }
    destroyNodes_.emplace_back(node);
}

void Scene::QueueDestroy(Component* c) {
    if (c->destroyPending_) return;
    c->destroyPending_ = true;
    destroyComponents_.emplace_back(c);
}

void Scene::FlushDestroyed() {
    // A destroyed hook may destroy more; those go in the same flush.
    while (!destroyNodes_.empty() || !destroyComponents_.empty()) {
        // The queues are swapped out first, so hooks can append to the members while these copies
        // are walked. A child queued before its parent may already be gone with it; its handle
        // then resolves to nullptr and is skipped.
        std::vector<Handle<Component>> components;
        components.swap(destroyComponents_);
        for (auto& h : components)
            if (Component* c = h.get()) DestroyComponentNow(c);
        std::vector<Handle<Node>> nodes;
        nodes.swap(destroyNodes_);
        for (auto& h : nodes)
            if (Node* n = h.get()) DestroyNodeNow(n);
    }
    CompactLists();
}

// The order matters: hooks run while the component is still attached, its routines and delayed
// calls are cancelled by id, and its list entries are cleared before the erase frees it.
// OnDestroyed is skipped for a component that never had OnCreated.
void Scene::DestroyComponentNow(Component* c) {
    if (c->live_) DisableComponent(c);
    if (c->created_) c->OnDestroyed();
    routines_.StopAll(c->id());
    delayedCalls_.CancelAll(c->id());
    RemoveFromLists(c);
    Node* node = c->node_;
    auto it = std::find_if(node->components_.begin(), node->components_.end(),
                           [c](const auto& p) { return p.get() == c; });
    if (it != node->components_.end()) node->components_.erase(it);
}

void Scene::DestroyNodeNow(Node* node) {
    std::vector<Node*> order;  // parents before children
    std::vector<Node*> stack{node};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        order.push_back(n);
        for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it) stack.push_back(*it);
    }
    // The branch is disabled as a whole before the first OnDestroyed, and nothing is freed until
    // both loops are done, so hooks can still reach the other nodes.
    for (Node* n : order)
        for (auto& c : n->components_)
            if (c->live_) DisableComponent(c.get());
    for (Node* n : order)
        for (auto& c : n->components_) {
            if (c->created_) c->OnDestroyed();
            routines_.StopAll(c->id());
            delayedCalls_.CancelAll(c->id());
            RemoveFromLists(c.get());
        }
    Unlink(node);
    // Reverse order frees children before their parents.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        (*it)->components_.clear();
        (*it)->children_.clear();
        FreeNode(*it);
    }
}

void Scene::DestroyAllExceptSurvivors() {
    for (Node* root : std::vector<Node*>(roots_))
        if (!root->survivesLoads_) QueueDestroy(root);
    // Flushes now rather than at the end of the frame. Queue entries of the dead are then dropped,
    // while survivors still waiting for OnFirstEnabled keep their place.
    FlushDestroyed();
    firstEnabledQueue_.erase(std::remove_if(firstEnabledQueue_.begin(), firstEnabledQueue_.end(),
                                            [](const Handle<Component>& h) { return !h; }),
                             firstEnabledQueue_.end());
}

// Takes the node out of its parent's children or the roots, keeping the order of the remaining
// siblings. Its own children stay attached.
void Scene::Unlink(Node* node) {
    ++hierarchyChanges_;
    auto& siblings = node->parent_ ? node->parent_->children_ : roots_;
    auto it = std::find(siblings.begin(), siblings.end(), node);
    if (it != siblings.end()) siblings.erase(it);
    node->parent_ = nullptr;
}

void Scene::FreeNode(Node* node) {
    const size_t index = node->sceneIndex_;
    // Fills the gap with the last node: freeing index 1 of 5 moves the node at 4 to 1 and corrects
    // its sceneIndex_. The order of nodes_ is therefore not stable.
    if (index != nodes_.size() - 1) {
        std::swap(nodes_[index], nodes_.back());
        nodes_[index]->sceneIndex_ = index;
    }
    nodes_.pop_back();
    node->~Node();
    nodePool_.Free(node);
}

// Blanks the entry instead of erasing it, so other components' indices hold even while RunList is
// walking the list. An index of ~0u means the component is not on that list.
void Scene::RemoveFromLists(Component* c) {
    for (int list = 0; list < kListCount; ++list) {
        const uint32_t index = c->listIndex_[list];
        if (index == ~0u) continue;
        lists_[list][BandOf(c)][index] = {nullptr, false};
        SetLiveBit(list, BandOf(c), index, false);
        c->listIndex_[list] = ~0u;
        listsDirty_ = true;
    }
}

// The flag in the entry and the bit must change together, since CompactLists rebuilds the bits
// from the flags.
void Scene::SetListedLive(Component* c, bool live) {
    for (int list = 0; list < kListCount; ++list)
        if (const uint32_t index = c->listIndex_[list]; index != ~0u) {
            lists_[list][BandOf(c)][index].live = live;
            SetLiveBit(list, BandOf(c), index, live);
        }
}

// Closes the holes in place, keeping the order: A, hole, B becomes A, B, and B's listIndex_ goes
// from 2 to 1. Indices shift here, so a walk over a list must not be under way.
void Scene::CompactLists() {
    if (!listsDirty_) return;
    for (int list = 0; list < kListCount; ++list) {
        for (size_t band = 0; band < kBands; ++band) {
            auto& components = lists_[list][band];
            size_t out = 0;
            for (const Listed& listed : components) {
                if (!listed.component) continue;
                listed.component->listIndex_[list] = static_cast<uint32_t>(out);
                components[out++] = listed;
            }
            components.resize(out);
            // Rounds up to whole words, so 64 entries take one and 65 take two; bits left from the
            // old positions are wiped before the live ones are set.
            liveWords_[list][band].assign((out + 63) / 64, 0);
            for (size_t i = 0; i < out; ++i)
                if (components[i].live) SetLiveBit(list, band, i, true);
        }
    }
    listsDirty_ = false;
}

}  // namespace gf
