#include <gtest/gtest.h>

#include <iterator>

#include "brain_fixture.h"
#include "enemies/mini_enemy_brain.h"
#include "platform/scene/node.h"

namespace gf::test {
namespace {

class HealthVisuals : public ::testing::Test {
protected:
    BrainFixture w;
    MiniEnemyBrain* e = nullptr;
    EnemyHealthVisuals* v = nullptr;

    void SetUp() override {
        e = w.Enemy<MiniEnemyBrain>(Vec3(0, 0, 30));
        w.Frames(1);
        v = e->healthVisuals.get();
    }
    Color Tint() const { return v->enemyRenderer->GetColor("_TintColor"); }
};

TEST_F(HealthVisuals, TheDefaultTintIsTheMaterialsOwn) {
    EXPECT_EQ(v->defaultColor, w.material.color);
    EXPECT_EQ(v->canvasTransform.get(), v->healthBarImg->node()->parent()->parent());
}

TEST_F(HealthVisuals, TheBarEasesToTheHealthLeftAndEmptiesBelowZero) {
    struct Case {
        float full, current, fill;
    };
    for (const Case c : {Case{30, 15, 0.5f}, Case{30, -6, 0.0f}, Case{0, 10, 0.0f}}) {
        v->healthBarImg->fillAmount = 1.0f;
        v->OnDamageTaken(c.full, c.current);
        w.Frames(2);
        const float midway = v->healthBarImg->fillAmount;
        EXPECT_LT(midway, 1.0f);
        EXPECT_GT(midway, c.fill);
        w.Simulate(0.2f);
        EXPECT_NEAR(v->healthBarImg->fillAmount, c.fill, 0.1f) << c.full << " " << c.current;
    }
}

TEST_F(HealthVisuals, AHitFlashesRedAndBack) {
    e->TakeDamage(1.0f);
    w.Simulate(0.25f);
    EXPECT_GT(Tint().r - Tint().g, 0.5f);  // near the damage red
    w.Simulate(0.35f);
    EXPECT_EQ(Tint(), v->defaultColor);
}

TEST_F(HealthVisuals, ASecondHitRestartsTheFlashFromTheDefaultTint) {
    e->TakeDamage(1.0f);
    w.Simulate(0.2f);
    const float redness = Tint().r - Tint().g;
    e->TakeDamage(1.0f);
    w.Frames(1);
    EXPECT_LT(Tint().r - Tint().g, redness);
    w.Simulate(0.2f);  // 0.2 s after the second hit, as red as the first was then
    EXPECT_NEAR(Tint().r - Tint().g, redness, 0.1f);
}

TEST_F(HealthVisuals, AHitOnAnInactiveEnemyShowsNothing) {
    e->node()->SetActive(false);
    v->OnDamageTaken(30.0f, 10.0f);
    e->node()->SetActive(true);
    w.Simulate(0.3f);
    EXPECT_EQ(v->healthBarImg->fillAmount, 1.0f);
    EXPECT_FALSE(v->enemyRenderer->hasOverrides());
}

TEST_F(HealthVisuals, TheDeathFadeGlowsThenBurstsWhereTheEnemyStood) {
    const Vec3 where = e->node()->position();
    v->Explode(1);
    w.Frames(1);
    EXPECT_GT(v->enemyRenderer->GetFloat("_Brightness"), 0.0f);
    EXPECT_LT(v->enemyRenderer->GetFloat("_ShadowStrength"), 1.0f);
    EXPECT_GT(e->node()->localScale().x, 1.0f);
    // 6.6 per second: the fade needs 0.15 s of frames, then the tint is restored and one frame
    // passes before the burst.
    int frames = 0;
    while (e->node()->activeSelf() && frames < 60) {
        w.Frames(1);
        ++frames;
    }
    EXPECT_GE(frames, 9);
    EXPECT_LE(frames, 12);
    EXPECT_EQ(v->lerpColor, v->defaultColor);
    EXPECT_TRUE(w.vfx->enemiesDeathVfx->isPlaying());
    EXPECT_NEAR(glm::distance(w.vfx->enemiesDeathVfx->node()->position(), where + Vec3(0, 1, 0)),
                0.0f, 1e-4f);
}

TEST_F(HealthVisuals, TheBarKeepsFacingOneWayWhileTheEnemyTurns) {
    struct Step {
        float yaw;     // the enemy's, in degrees
        Vec3 along;    // the direction the bar is asked to face
        bool knocked;  // something else turned the canvas since the last frame
    };
    // Held frames come between the turns: a bar left alone while nothing moved must still face
    // the right way when the enemy, the direction or the canvas itself changes afterwards.
    const Step steps[] = {{90, {0, 0, -2}, false},  {90, {0, 0, -2}, false},
                          {90, {0, 0, -2}, true},   {-30, {0, 0, -2}, false},
                          {-30, {0, 0, -2}, false}, {-30, {1, 0, 0}, false},
                          {-30, {1, 0, 0}, true},   {200, {1, 0, 0}, false}};
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Step& s = steps[i];
        e->node()->SetRotation(EulerDegrees(Vec3(0, s.yaw, 0)));
        if (s.knocked) v->canvasTransform->SetLocalRotation(EulerDegrees(Vec3(0, 45, 0)));
        v->FixHealthCanvasRotation(s.along);
        w.Frames(1);
        const Vec3 f = v->canvasTransform->forward();
        EXPECT_NEAR(glm::distance(f, glm::normalize(s.along)), 0.0f, 1e-4f) << "step " << i;
    }
}

}  // namespace
}  // namespace gf::test
