// The enemy controllers as the content ships them: the names the drivers set and play, the
// events each attack clip calls (the blow before the end, both inside the clip), and clips
// that find every pivot on a model built with the agreed node names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "attack_arena.h"
#include "platform/animation/anim_controller.h"
#include "platform/animation/animation_system.h"
#include "platform/log/log.h"

namespace gf {
namespace {

struct AttackClip {
    const char* state;
    const char* blow;
};

struct ControllerCase {
    const char* path;
    std::vector<std::pair<const char*, ParamType>> parameters;
    std::vector<const char*> states;
    std::vector<AttackClip> attacks;
};

const ControllerCase kCases[] = {
    {"enemies/mini",
     {},
     {"IdleNormal", "RunFWD", "Attack01", "Die"},
     {{"Attack01", "MeleeHitToTheEnemy"}}},
    {"enemies/tank",
     {{"Fly", ParamType::Bool},
      {"Shockwave Attack", ParamType::Trigger},
      {"Left Punch Attack", ParamType::Trigger},
      {"Die", ParamType::Trigger}},
     {"Die"},
     {{"Shockwave Attack", "MeleeHitToTheEnemy"}, {"Left Punch Attack", "GrabTheEnemy"}}},
    {"enemies/flying",
     {{"Fly", ParamType::Bool}, {"Bite Attack", ParamType::Trigger}},
     {"Die"},
     {{"Bite Attack", "RangeHitToTheEnemy"}}},
};

TEST(EnemyControllers, DeclareTheNamesTheDriversUseAndCallTheBlowBeforeTheEnd) {
    test::SceneFixture f;
    auto* animation = f.engine().GetSystem<AnimationSystem>();
    for (const ControllerCase& c : kCases) {
        SCOPED_TRACE(c.path);
        const AnimController* ctrl = animation->LoadController(c.path);
        ASSERT_NE(ctrl, nullptr);
        for (const auto& [name, type] : c.parameters) {
            const int p = ctrl->FindParameter(AnimHash(name));
            ASSERT_GE(p, 0) << name;
            EXPECT_EQ(ctrl->parameters[p].type, type) << name;
        }
        for (const char* state : c.states) EXPECT_GE(ctrl->FindState(AnimHash(state)), 0) << state;
        for (const AttackClip& a : c.attacks) {
            SCOPED_TRACE(a.state);
            const int s = ctrl->FindState(AnimHash(a.state));
            ASSERT_GE(s, 0);
            EXPECT_FALSE(ctrl->states[s].loop) << "an attack plays once";
            const AnimClip& clip = ctrl->clips[ctrl->states[s].clip];
            ASSERT_EQ(clip.events.size(), 2u);
            EXPECT_EQ(clip.events[0].function, a.blow);
            EXPECT_EQ(clip.events[1].function, "BackToDefaultBehaviour");
            EXPECT_GT(clip.events[0].time, 0.2f) << "a wind-up comes before the blow";
            EXPECT_LT(clip.events[0].time, clip.events[1].time);
            EXPECT_LE(clip.events[1].time, clip.length);
        }
    }
}

TEST(EnemyControllers, FindEveryPivotOfTheAgreedModels) {
    test::AttackArena a;
    const size_t before = log::ErrorCount();
    const Animator* animators[] = {a.MakeMini({0, 0, 20}).anim,
                                   a.MakeTank({5, 0, 20}, EnemyAttackType::TankGrab).anim,
                                   a.MakeFlyer({-5, 0, 20}, EnemyAttackType::SingleFlying).anim};
    a.f.Frames(2);  // the Animators bind their tracks when enabled
    EXPECT_EQ(log::ErrorCount(), before)
        << (log::RecentErrors().empty() ? "" : log::RecentErrors().back());

    // Every pivot a clip names is on the model, and the clip playing while the enemy waits
    // really turns it: a track bound to nothing would leave it at rest.
    struct Pivot {
        std::string name;
        Node* node;
        Quat rest;
        bool turned = false;
    };
    std::vector<Pivot> pivots;
    for (const Animator* anim : animators) {
        ASSERT_NE(anim->controller(), nullptr);
        const AnimController& ctrl = *anim->controller();
        const AnimClip& idle = ctrl.clips[ctrl.states[ctrl.defaultState].clip];
        for (const ClipTrack& track : idle.tracks) {
            if (track.path.empty()) continue;
            Node* n = anim->node()->FindRelative(track.path);
            ASSERT_NE(n, nullptr) << anim->node()->name() << "/" << track.path;
            pivots.push_back({anim->node()->name() + "/" + track.path, n, n->localRotation()});
        }
    }
    ASSERT_GE(pivots.size(), 3u);
    for (int frame = 0; frame < 120; ++frame) {
        a.f.Frames(1);
        for (Pivot& p : pivots)
            if (std::abs(glm::dot(p.node->localRotation(), p.rest)) < 0.99999f) p.turned = true;
    }
    for (const Pivot& p : pivots) EXPECT_TRUE(p.turned) << p.name;
}

}  // namespace
}  // namespace gf
