// What the particle facility computes reaches the render batch: one billboard a particle, one
// ribbon a particle trail, a node trail and a line.
#include <gtest/gtest.h>

#include "platform/particles/line_renderer.h"
#include "platform/particles/particle_simulation_system.h"
#include "platform/particles/particle_system.h"
#include "platform/particles/trail_renderer.h"
#include "platform/render/effects_draw_system.h"
#include "platform/render/render_batch.h"
#include "scene_fixture.h"

namespace gf {
namespace {

TEST(EffectsDraw, ParticlesTrailsAndLinesBecomeBillboardsAndRibbons) {
    test::SceneFixture f;
    ParticleSystem* fx = f.Spawn("Sparks")->AddComponent<ParticleSystem>();
    // With no automatic start and a zero rate, the six particles of the explicit Emit are the only
    // ones, so the counts below can be exact.
    fx->main.playOnAwake = false;
    fx->main.startLifetime = 2.0f;
    fx->main.startSpeed = 3.0f;
    fx->main.startSize = 0.25f;
    fx->emission.rateOverTime = 0.0f;
    fx->trails.enabled = true;
    fx->trails.minVertexDistance = 0.01f;
    Node* mover = f.Spawn("Mover");
    auto* trail = mover->AddComponent<TrailRenderer>();
    // The node moves 0.1 between frames, ten times this distance, so its movement is enough to lay
    // down trail points.
    trail->minVertexDistance = 0.01f;
    auto* line = f.Spawn("Line")->AddComponent<LineRenderer>();
    line->SetPositions(std::vector<Vec3>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    line->startColor = Color(1, 0, 0, 1);
    line->endColor = Color(0, 0, 1, 1);
    f.Frames(1);
    fx->Emit(6);
    for (int i = 0; i < 10; ++i) {
        mover->SetPosition(Vec3(0.1f * static_cast<float>(i), 0, 0));
        f.Frames(1);
    }

    RenderBatch batch;
    EffectsDrawSystem draw;
    draw.Feed(*f.engine().GetSystem<ParticleSimulationSystem>(), batch);
    ASSERT_EQ(batch.billboards().size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(batch.billboards()[i].position, fx->particles()[i].worldPosition);
        EXPECT_FLOAT_EQ(batch.billboards()[i].size.x, fx->particles()[i].size);
    }
    // The later lookups rely on this order: indices 0 to 5 are particle trails, 6 is the node
    // trail and 7, the last, is the line.
    ASSERT_EQ(batch.strips().size(), 6u + 1u + 1u);  // particle trails, the node trail, the line
    const RenderBatch::Strip& lineStrip = batch.strips().back();
    EXPECT_EQ(lineStrip.count, 3u);
    EXPECT_EQ(lineStrip.startColor, Color(1, 0, 0, 1));
    EXPECT_EQ(lineStrip.endColor, Color(0, 0, 1, 1));
    const RenderBatch::Strip& nodeTrail = batch.strips()[6];
    // A strip is a slice of the batch's shared point array, so first + count - 1 is its last
    // point. It must match where the loop left the node, at x = 0.9.
    EXPECT_EQ(batch.points()[nodeTrail.first + nodeTrail.count - 1], mover->position());  // the tip

    // No frame runs between these calls and the second Feed, so Feed has to go by the current
    // state. Of the eight strips, six particle trails and the line drop out, which leaves the node
    // trail.
    line->node()->SetActive(false);
    fx->Clear();
    batch.Clear();
    draw.Feed(*f.engine().GetSystem<ParticleSimulationSystem>(), batch);
    EXPECT_TRUE(batch.billboards().empty());
    EXPECT_EQ(batch.strips().size(), 1u);
}

}  // namespace
}  // namespace gf
