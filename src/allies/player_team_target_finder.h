// The record of enemies around the hero, rebuilt from scratch every frame: a main list within
// `detectionRadius` (power-ups, the perk, the strip, the hero's own speed) and an allies' list
// within `eagleDetectionRadius` (eagle, wolf, ghost). An enemy with several colliders is listed
// once; dead enemies, enemies taken out of play and, while the hero is trapped in a fight area,
// enemies of other fights are left out. Other damage targets on enemy colliders (target dummies)
// are listed as they are.
//
// Users that run before this component in a frame read the previous frame's lists.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "platform/math/math.h"
#include "platform/scene/object.h"
#include "platform/scene/singleton.h"

namespace gf {

template <class T>
class TypeBuilder;
class Collider;
class Component;
class EnemyBrainBase;
class IEnemyTeamDamagable;

class PlayerTeamTargetFinder final : public Singleton<PlayerTeamTargetFinder> {
    GF_TYPE(PlayerTeamTargetFinder)

public:
    static void Describe(TypeBuilder<PlayerTeamTargetFinder>& t);

    /// Radius of the main list around the hero, world units.
    float detectionRadius = 10.0f;
    /// Radius of the allies' list around the hero, world units.
    float eagleDetectionRadius = 15.0f;
    /// The main list is empty.
    bool noEnemiesClose = true;
    /// Scratch values of the last booster point.
    Vec3 cameraAhead{0.0f};
    Vec3 randomInSphere{0.0f};

    /// The allies' list (`ally`) or the main list is not empty.
    bool EnemiesAreNearby(bool ally) const;
    /// The node of a uniformly chosen entry, or nullptr when the list is empty.
    Node* GetRandomEnemy(bool ally);
    /// The enemy brain on GetRandomEnemy's node, or nullptr.
    EnemyBrainBase* GetRandomEnemyBrain(bool ally);
    /// A spot in the thickest group of the main list: the first entry with more than five
    /// enemy colliders within 5 units, else more than three, else a random entry; 10 units
    /// ahead of the hero when the list is empty. Up to two sphere queries per entry.
    Vec3 FastGetEnemiesGroupCenter();
    /// 60 units ahead of the camera on the ground plane, scattered up to 20 units; at the
    /// camera's height (the booster drop places it from there).
    Vec3 GetRandomPositionForBooster();

    /// Entries of the main list (`ally` false) or the allies' list.
    size_t EnemyCount(bool ally) const { return List(ally).size(); }

    void OnInstanceCreated() override;
    void OnFrame() override;

    static constexpr int kBufferSize = 50;
    static constexpr float kGroupRadius = 5.0f;

private:
    /// The component behind the damagable keeps the entry honest if it dies mid-frame; the
    /// interface pointer saves a cast at every comparison.
    struct Entry {
        Handle<Component> owner;
        IEnemyTeamDamagable* damagable = nullptr;
    };
    using EnemyList = std::vector<Entry>;
    const EnemyList& List(bool ally) const { return ally ? allyValidEnemies : enemiesList; }
    /// What a collider found stands for. Both lists meet mostly the same colliders in a frame,
    /// and nothing changes between the two searches, so each is looked at once a frame.
    struct Seen {
        Collider* collider = nullptr;
        bool marked = false;                    // an enemy's damage collider
        IEnemyTeamDamagable* sameAs = nullptr;  // marked: its target, listed once
        Component* owner = nullptr;             // the entry it makes
        IEnemyTeamDamagable* damagable = nullptr;
        bool listed = false;  // in play: it makes an entry
    };
    const Seen& Look(Collider* collider);
    /// Lists what one of the frame's overlaps found.
    void Fill(EnemyList& list, std::span<Collider* const> found);
    Vec3 FirstEntryWithMoreThan(int neighbours, bool& found);
    static IEnemyTeamDamagable* Damagable(const Entry& entry);

    std::array<Collider*, kBufferSize> overlappedColliders{};  // the allies' search, then scratch
    std::array<Collider*, kBufferSize> nearbyColliders{};      // the main list's search
    std::array<Seen, 2 * kBufferSize> seen_{};  // this frame's, both searches together
    size_t seenCount_ = 0;
    EnemyList enemiesList;
    EnemyList allyValidEnemies;
    Handle<Node> mainCameraTransform;
};

}  // namespace gf
