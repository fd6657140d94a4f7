// The hero's bubble as the enemy attacks meet it: raised around the hero, it counts each hit
// it absorbs, pulses, and reports its last hit once; down or bursting, it takes no hits.
#include <gtest/gtest.h>

#include "attack_arena.h"
#include "audio/sound_manager.h"
#include "platform/audio/audio_system.h"

namespace gf {
namespace {

// One continuous story in which each stage builds on the hits left by the one before, so moving a
// call shifts the counts that follow.
TEST(DamageReturnShield, RisesAroundTheHeroCountsHitsPulsesAndReportsTheLastOnce) {
    test::AttackArena a;
    a.hero->SetPosition(Vec3(3, 0, 2));
    Node* soundNode = a.f.Spawn("Sounds");
    soundNode->SetActive(false);  // created with its content in place
    auto* sounds = soundNode->AddComponent<SoundManager>();
    Sounds absorb;
    absorb.name = absorb.Clip = PU_DamageReturn_Shield::kAbsorbSound;
    sounds->soundsArray.push_back(absorb);
    soundNode->SetActive(true);
    // Sound is checked by the number of voices playing, so each comparison takes its own count
    // just before the hit.
    auto voices = [&] { return a.f.engine().GetSystem<AudioSystem>()->voiceCount(); };
    Node* n = a.f.Spawn("Shield");
    auto* shield = n->AddComponent<PU_DamageReturn_Shield>();
    shield->offset = Vec3(0, 1, 0);
    // Peaks at 1.3 halfway, which on a full size of 2 makes 2.6. The mid-pulse check asks for just
    // over 2.2, so it does not need the exact peak.
    shield->damageAbsorbScaleCurve = Curve({{0.0f, 1.0f}, {0.5f, 1.3f}, {1.0f, 1.0f}});
    int exhausted = 0;
    shield->onHitsExhausted.AddListener([&] { ++exhausted; });

    const size_t silence = voices();
    shield->TakeDamageOnShield();
    EXPECT_EQ(shield->currentHits, 0) << "a bubble never raised takes no hits";
    EXPECT_EQ(voices(), silence);

    // Full size 2 and three hits to absorb. The bubble starts at scale zero and must have reached
    // its size a quarter of a second later.
    shield->Init(Vec3(2.0f), 3);
    EXPECT_EQ(n->localScale(), Vec3(0.0f));
    a.f.Simulate(0.25f);
    EXPECT_EQ(n->localScale(), Vec3(2.0f));
    EXPECT_EQ(n->position(), Vec3(3, 1, 2));
    a.hero->SetPosition(Vec3(5, 0, 2));
    a.f.Frames(1);
    EXPECT_EQ(n->position(), Vec3(5, 1, 2)) << "it follows the hero";

    const size_t before = voices();
    shield->TakeDamageOnShield();
    EXPECT_EQ(voices(), before + 1) << "each absorbed hit sounds";
    a.f.Simulate(0.25f);
    EXPECT_GT(n->localScale().x, 2.2f) << "mid-pulse";
    a.f.Simulate(0.35f);
    EXPECT_NEAR(n->localScale().x, 2.0f, 0.02f) << "settled near its size";
    shield->TakeDamageOnShield();
    // Two of three hits are used here. The third raises the event, and a fourth must not raise it
    // again.
    EXPECT_EQ(exhausted, 0);
    shield->TakeDamageOnShield();
    EXPECT_EQ(shield->currentHits, 3);
    EXPECT_EQ(exhausted, 1);
    shield->TakeDamageOnShield();
    EXPECT_EQ(exhausted, 1) << "the burst is asked for once";

    shield->Recharge();
    EXPECT_EQ(shield->currentHits, 0);
    // Set after the recharge, so the count is back at zero and the refusal below must come from
    // this flag, not from spent hits.
    shield->gettingDestroyed = true;
    const size_t bursting = voices();
    shield->TakeDamageOnShield();
    EXPECT_EQ(shield->currentHits, 0) << "a bursting bubble ignores hits";
    EXPECT_EQ(voices(), bursting);
}

}  // namespace
}  // namespace gf
