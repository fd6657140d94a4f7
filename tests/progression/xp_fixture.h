// The experience bar as a level has it: the round running, a main camera, the level's
// bookkeeping holding a chosen total of experience (a hand-placed enemy worth it), and the bar
// at the top of the screen with its pool of dots below it. Raises of the upgrade choice cue
// are kept in `choices`.
//
//   XpFixture w({.levelXp = 900});
//   w.xp->PlayXpGainedDots(Vec3(0, 1.5f, 4), 3, 23.0f);
//   w.f.Simulate(2.0f);
//   EXPECT_FLOAT_EQ(w.xp->totalXpGained, 69.0f);
#pragma once

#include <deque>
#include <vector>

#include "enemies/enemy_brain_base.h"
#include "enemies/enemy_data.h"
#include "framework/effect_cues.h"
#include "framework/game_events.h"
#include "level_flow/ai_manager.h"
#include "platform/camera/camera.h"
#include "platform/scene/node.h"
#include "platform/widgets/group.h"
#include "platform/widgets/image.h"
#include "progression/xp_dot_object.h"
#include "progression/xp_progress.h"
#include "scene_fixture.h"
#include "world_builders.h"

namespace gf::test {

struct XpSetup {
    /// The level's total experience; 0 builds no bookkeeping at all.
    int levelXp = 900;
    int dots = 45;
    /// The bar is built before the level's root (and so joins the scene first).
    bool barFirst = false;
    float frameTime = 1.0f / 60.0f;
};

struct XpFixture {
    test::SceneFixture f;
    GameEvents* events = nullptr;
    Camera* camera = nullptr;
    Ai_Manager* manager = nullptr;
    XpProgress* xp = nullptr;
    Image* bar = nullptr;
    std::vector<XpDotObject*> dots;
    std::vector<bool> choices;
    EnemyData levelWorth;
    std::deque<EnemyData> enemyData;

    static EngineSettings Settings(float frameTime) {
        EngineSettings s = SceneFixture::Defaults();
        s.fixedFrameTime = frameTime;
        return s;
    }

    explicit XpFixture(XpSetup setup = {}) : f(Settings(setup.frameTime)) {
        events = SpawnRound(f);
        f.time().timeScale = 1.0f;
        SpawnBareHero(f, Vec3(0.0f, 0.0f, -30.0f));
        Node* eye = f.Spawn("Main Camera");
        eye->tag = "MainCamera";
        eye->SetPosition(Vec3(0.0f, 9.0f, -9.0f));
        eye->SetRotation(EulerDegrees(Vec3(35.0f, 0.0f, 0.0f)));
        camera = eye->AddComponent<Camera>();
        if (setup.barFirst) Bar(setup.dots);
        if (setup.levelXp > 0) Level(setup.levelXp);
        if (!setup.barFirst) Bar(setup.dots);
        cues::UpgradeChoice().AddListener(xp, [this](bool open) { choices.push_back(open); });
        f.Frames(1);  // the level start, then the bar's own set-up
    }

    /// Runs frames until every dot is back in the pool (at most `seconds`).
    void LandAll(float seconds = 3.0f) {
        const double until = f.time().unscaledTime + seconds;
        while (xp->IdleDotCount() < xp->DotCount() && f.time().unscaledTime < until) f.Frames(1);
    }

    /// An enemy outside the level's books worth `worth`, set up and ready to be felled.
    EnemyBrainBase* Enemy(int worth, Vec3 at) {
        EnemyData& data = enemyData.emplace_back();
        data.xp = worth;
        data.health = 10.0f;
        Node* n = f.Spawn("Enemy");
        n->SetActive(false);
        n->SetPosition(at);
        auto* brain = n->AddComponent<EnemyBrainBase>();
        brain->enemyData = &data;
        n->SetActive(true);
        f.Frames(1);
        return brain;
    }

    int Flying() const {
        int n = 0;
        for (const XpDotObject* d : dots) n += !d->isIdle();
        return n;
    }

private:
    void Level(int total) {
        Node* level = f.Spawn("Level");
        manager = level->AddComponent<Ai_Manager>();
        levelWorth.xp = total;
        levelWorth.health = 10.0f;
        Node* guard = f.Spawn("Guard", level);
        guard->SetActive(false);
        guard->SetPosition(Vec3(30.0f, 0.0f, 30.0f));
        guard->AddComponent<EnemyBrainBase>()->enemyData = &levelWorth;
        guard->SetActive(true);
    }

    // As the bar's template lays it out: the track at the top of the screen, the filled image
    // inside it, the dots under the bar's node, placed switched on.
    void Bar(int count) {
        Node* root = f.Spawn("XpBar");
        root->SetActive(false);
        auto* track = root->AddComponent<Group>();
        track->anchorMin = track->anchorMax = Vec2(0.5f, 0.0f);
        track->pivot = Vec2(0.5f, 0.0f);
        track->position = Vec2(0.0f, 64.0f);
        track->size = Vec2(500.0f, 60.0f);
        bar = f.Spawn("Bar", root)->AddComponent<Image>();
        bar->anchorMin = Vec2(0.0f);
        bar->anchorMax = Vec2(1.0f);
        bar->size = Vec2(-14.0f);
        bar->fillMethod = FillMethod::Horizontal;
        for (int i = 0; i < count; ++i)
            dots.push_back(f.Spawn("Dot", root)->AddComponent<XpDotObject>());
        xp = root->AddComponent<XpProgress>();
        xp->xpBarImg = bar;
        root->SetActive(true);
    }
};

}  // namespace gf::test
