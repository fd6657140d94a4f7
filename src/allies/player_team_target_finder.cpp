/*
 * Keeps two lists of targets near the hero and answers queries from them. OnFrame runs one physics
 * query with two radii, Fill turns each result into a list, and Look remembers what a collider
 * stands for, so the second list reuses the work of the first. Targets can die between a refill
 * and a query, so the methods that hand out a node or position resolve entries through Damagable.
 */
#include "allies/player_team_target_finder.h"

#include <algorithm>

#include "enemies/enemy_brain_base.h"
#include "enemies/enemy_damage_collider.h"
#include "framework/hero_view.h"
#include "framework/layers_mask_handler.h"
#include "platform/camera/camera.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/random/random.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"

namespace gf {

void PlayerTeamTargetFinder::Describe(TypeBuilder<PlayerTeamTargetFinder>& t) {
    t.Field("detectionRadius", &PlayerTeamTargetFinder::detectionRadius, {0, 1000})
        .Field("eagleDetectionRadius", &PlayerTeamTargetFinder::eagleDetectionRadius, {0, 1000})
        .State("noEnemiesClose", &PlayerTeamTargetFinder::noEnemiesClose)
        .State("cameraAhead", &PlayerTeamTargetFinder::cameraAhead)
        .State("randomInSphere", &PlayerTeamTargetFinder::randomInSphere)
        .Op("EnemiesAreNearby", &PlayerTeamTargetFinder::EnemiesAreNearby)
        .Op("FastGetEnemiesGroupCenter", &PlayerTeamTargetFinder::FastGetEnemiesGroupCenter)
        .Op("GetRandomPositionForBooster", &PlayerTeamTargetFinder::GetRandomPositionForBooster);
}
GF_REGISTER(PlayerTeamTargetFinder)

void PlayerTeamTargetFinder::OnInstanceCreated() {
    // Each list holds at most one entry per collider found.
    enemiesList.reserve(kBufferSize);
    allyValidEnemies.reserve(kBufferSize);
    // With no main camera yet the handle stays empty, and GetRandomPositionForBooster looks again.
    if (Camera* cam = Camera::main()) mainCameraTransform = cam->node();
}

// The interface pointer does not notice when its component dies, but the owner handle does, so go
// through this check before using an entry's target.
IEnemyTeamDamagable* PlayerTeamTargetFinder::Damagable(const Entry& entry) {
    return entry.owner ? entry.damagable : nullptr;
}

// Entries whose owner died since the last refill still count here.
bool PlayerTeamTargetFinder::EnemiesAreNearby(bool ally) const {
    return !List(ally).empty();
}

void PlayerTeamTargetFinder::OnFrame() {
    // Forgets the previous frame's colliders: their pointers and their in-play verdicts may no
    // longer hold.
    seenCount_ = 0;
    if (const HeroView* hero = HeroView::Existing()) {
        // Both lists look around the hero: one pass over the colliders there serves both.
        nearbyColliders.fill(nullptr);
        overlappedColliders.fill(nullptr);
        std::array<PhysicsWorld::SphereOverlap, 2> searches{
            PhysicsWorld::SphereOverlap{detectionRadius, nearbyColliders},
            PhysicsWorld::SphereOverlap{eagleDetectionRadius, overlappedColliders}};
        PhysicsOf(engine()).OverlapSpheres(hero->GetPlayerPosition(0.0f), searches,
                                           LayersMaskHandler::Instance()->EnemyLayer);
        // Just the first count slots hold hits, and first() needs that count to be at most
        // kBufferSize.
        Fill(enemiesList, std::span(nearbyColliders).first(static_cast<size_t>(searches[0].count)));
        Fill(allyValidEnemies,
             std::span(overlappedColliders).first(static_cast<size_t>(searches[1].count)));
    } else {
        enemiesList.clear();
        allyValidEnemies.clear();
    }
    noEnemiesClose = enemiesList.empty();
}

// A linear search over this frame's colliders, then a full look on a miss. The reference points
// into a fixed array, so later calls never move it.
const PlayerTeamTargetFinder::Seen& PlayerTeamTargetFinder::Look(Collider* collider) {
    for (size_t i = 0; i < seenCount_; ++i)
        if (seen_[i].collider == collider) return seen_[i];
    // Two searches of up to 50 hits fit the 100 slots; past that, the last slot would be reused.
    Seen& s = seen_[seenCount_ < seen_.size() ? seenCount_++ : seen_.size() - 1];
    s = Seen{collider};
    Node* n = collider->node();
    if (const auto* marker = n->GetComponent<EnemyDamageCollider>()) {
        s.marked = true;
        s.sameAs = marker->GetDamagable();
        if (EnemyBrainBase* brain = marker->enemyBrain.get()) {
            s.owner = brain;
            s.damagable = brain;
            s.listed = brain->IsAlive() && !brain->OutsideThePlayersFight();
        } else {
            // A marked target with no brain (a practice dummy) is always in play.
            s.owner = marker->damagableComponent();
            s.damagable = s.sameAs;
            s.listed = s.sameAs != nullptr;
        }
        return s;
    }
    // Without a marker, the first live component that takes damage makes the entry, with no alive
    // or fight test. Fill compares marked colliders only, so each unmarked one adds its own entry.
    for (const auto& c : n->components())
        if (auto* d = dynamic_cast<IEnemyTeamDamagable*>(c.get()); d && !c->isDestroyed()) {
            s.owner = c.get();
            s.damagable = d;
            s.listed = true;
            break;
        }
    // A collider with no target stays remembered as unlisted, so the other search skips it
    // cheaply.
    return s;
}

void PlayerTeamTargetFinder::Fill(EnemyList& list, std::span<Collider* const> found) {
    list.clear();
    for (Collider* collider : found) {
        const Seen& s = Look(collider);
        // An enemy with several marked colliders is listed once.
        if (s.marked && s.sameAs && std::any_of(list.begin(), list.end(), [&](const Entry& e) {
                return e.damagable == s.sameAs;
            }))
            continue;
        if (s.listed) list.push_back({s.owner, s.damagable});
    }
}

Node* PlayerTeamTargetFinder::GetRandomEnemy(bool ally) {
    const EnemyList& list = List(ally);
    if (list.empty()) return nullptr;
    // The upper bound has to be exclusive, as the result indexes the list: three entries allow 0,
    // 1 or 2.
    const auto pick = static_cast<size_t>(random().Range(0, static_cast<int>(list.size())));
    IEnemyTeamDamagable* d = Damagable(list[pick]);
    // A picked entry that has died gives null; no second pick is made.
    return d ? d->GetTransform() : nullptr;
}

EnemyBrainBase* PlayerTeamTargetFinder::GetRandomEnemyBrain(bool ally) {
    Node* n = GetRandomEnemy(ally);
    return n ? n->GetComponent<EnemyBrainBase>() : nullptr;
}

// Takes the first match in list order, not the largest group. The query counts colliders rather
// than enemies, including the entry's own, and overwrites overlappedColliders, which is free once
// OnFrame has filled the lists.
Vec3 PlayerTeamTargetFinder::FirstEntryWithMoreThan(int neighbours, bool& found) {
    const LayerMask mask = LayersMaskHandler::Instance()->EnemyLayer;
    for (const Entry& entry : enemiesList) {
        IEnemyTeamDamagable* d = Damagable(entry);
        Node* n = d ? d->GetTransform() : nullptr;
        if (!n) continue;
        const int around = PhysicsOf(engine()).OverlapSphere(n->position(), kGroupRadius,
                                                             overlappedColliders, mask);
        if (around > neighbours) {
            found = true;
            return n->position();
        }
    }
    found = false;
    return Vec3(0.0f);
}

Vec3 PlayerTeamTargetFinder::FastGetEnemiesGroupCenter() {
    const HeroView* hero = HeroView::Existing();
    if (enemiesList.empty()) return hero ? hero->GetPlayerPosition(10.0f) : Vec3(0.0f);
    bool found = false;
    // If the best entry has four colliders around it, the first pass fails (4 is not above 5) and
    // the second accepts it (4 is above 3). With three or fewer everywhere, the choice is random.
    Vec3 spot = FirstEntryWithMoreThan(5, found);
    if (found) return spot;
    spot = FirstEntryWithMoreThan(3, found);
    if (found) return spot;
    Node* n = GetRandomEnemy(false);
    return n ? n->position() : Vec3(0.0f);
}

Vec3 PlayerTeamTargetFinder::GetRandomPositionForBooster() {
    Node* cam = mainCameraTransform.get();
    // The handle empties when the camera's node is destroyed, so the current main camera is
    // fetched again.
    if (!cam)
        if (Camera* main = Camera::main()) cam = (mainCameraTransform = main->node()).get();
    if (!cam) return Vec3(0.0f);
    Vec3 f = cam->forward();
    // Tilting the camera shortens this vector: looking 60 degrees down leaves a length of 0.5,
    // which puts the point 30 units ahead before the scatter.
    f.y = 0.0f;  // on the ground plane, not normalised again
    cameraAhead = cam->position() + 60.0f * f;
    randomInSphere = random().InsideUnitSphere();
    // The sphere's y is dropped, so (0.5, 0.8, -0.25) shifts the point by 10 in x and -5 in z.
    cameraAhead += Vec3(20.0f * randomInSphere.x, 0.0f, 20.0f * randomInSphere.z);
    return cameraAhead;
}

}  // namespace gf
