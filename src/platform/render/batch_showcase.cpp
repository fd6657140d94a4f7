/*
 * Adds a ring of billboards, a fading trail and a ground circle around its node to the render
 * batch each late frame. Everything is computed afresh from the clock and the node's position;
 * points_ is merely a buffer reused between frames. Without a render system nothing is added.
 */
#include "platform/render/batch_showcase.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/engine/engine.h"
#include "platform/reflect/type_builder.h"
#include "platform/render/render_system.h"
#include "platform/scene/node.h"
#include "platform/time/time.h"

namespace gf {

void BatchShowcase::Describe(TypeBuilder<BatchShowcase>& t) {
    t.Field("dots", &BatchShowcase::dots)
        .Field("radius", &BatchShowcase::radius)
        .Field("height", &BatchShowcase::height)
        .Field("speed", &BatchShowcase::speed)
        .Field("color", &BatchShowcase::color)
        .Field("trailColor", &BatchShowcase::trailColor);
}
GF_REGISTER(BatchShowcase)

void BatchShowcase::OnLateFrame() {
    auto* render = engine().GetSystem<RenderSystem>();
    if (!render) return;
    RenderBatch& batch = render->batch();
    const Vec3 centre = node()->position();
    const float turn = 2.0f * glm::pi<float>();
    // time * speed is in turns: at the default 0.25, two seconds make half a turn, or pi radians.
    const float phase = static_cast<float>(time().time) * speed * turn;
    for (int i = 0; i < dots; ++i) {
        const float a = phase + turn * i / std::max(dots, 1);
        const Vec3 p = centre + Vec3(std::cos(a) * radius, height + 0.15f * std::sin(a * 3.0f),
                                     std::sin(a) * radius);
        batch.AddBillboard({p, Vec2(0.32f), color, 0.0f});
    }
    // The trail: the path the first dot took over the last third of a turn.
    points_.clear();
    constexpr int kTrailPoints = 24;
    for (int i = 0; i < kTrailPoints; ++i) {
        // The list runs oldest first: i = 0 lies a third of a turn behind the phase and i = 23
        // exactly on it, where dot 0 is now.
        const float a = phase - turn / 3.0f * (1.0f - static_cast<float>(i) / (kTrailPoints - 1));
        points_.push_back(centre + Vec3(std::cos(a) * radius * 1.25f, height + 0.4f,
                                        std::sin(a) * radius * 1.25f));
    }
    // Only the alpha drops to zero, so the tail fades without changing hue.
    Color fade = trailColor;
    fade.a = 0.0f;
    batch.AddTrail(points_, 0.02f, 0.22f, fade, trailColor);
    // A ring on the ground.
    batch.AddWireCircle(centre + Vec3(0.0f, 0.03f, 0.0f), radius, Color(1.0f, 1.0f, 1.0f, 0.8f),
                        0.06f);
}

}  // namespace gf
