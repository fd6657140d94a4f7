/*
 * Holds a line's points and keeps the component listed with the particle simulation system while
 * it is enabled. OnEnabled joins that system's line list and OnDisabled leaves it, and the
 * accessors between them tolerate bad indices instead of failing.
 */
#include "platform/particles/line_renderer.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/particles/particle_simulation_system.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"

namespace gf {

void LineRenderer::Describe(TypeBuilder<LineRenderer>& t) {
    t.Field("positions", &LineRenderer::positions);
    t.Field("useWorldSpace", &LineRenderer::useWorldSpace);
    t.Field("loop", &LineRenderer::loop);
    t.Field("startWidth", &LineRenderer::startWidth);
    t.Field("endWidth", &LineRenderer::endWidth);
    t.Field("startColor", &LineRenderer::startColor);
    t.Field("endColor", &LineRenderer::endColor);
    // The count is derived from positions, so it is exposed through its getter and changed through
    // SetPositionCount.
    t.State("positionCount", &LineRenderer::positionCount);
    t.Op("SetPositionCount", &LineRenderer::SetPositionCount);
    t.Op("SetPosition", &LineRenderer::SetPosition);
}

void LineRenderer::OnEnabled() {
    auto* system = engine().GetSystem<ParticleSimulationSystem>();
    // Without the system there is no list to join, and null is passed instead.
    membership_.Join(system ? &system->lineList() : nullptr, this);
}

void LineRenderer::OnDisabled() {
    membership_.Leave();
}

void LineRenderer::SetPositionCount(int count) {
    count = std::max(0, count);
    // Points A, B resized to 4 become A, B, B, B, so the added segments have no length until their
    // points are set.
    const Vec3 fill = positions.empty() ? Vec3(0.0f) : positions.back();
    positions.resize(static_cast<size_t>(count), fill);
}

void LineRenderer::SetPosition(int index, Vec3 position) {
    if (index >= 0 && index < positionCount()) positions[static_cast<size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions[static_cast<size_t>(index)]
                                                 : Vec3(0.0f);
}

// The points must not view this line's own positions, which assign overwrites.
void LineRenderer::SetPositions(std::span<const Vec3> points) {
    positions.assign(points.begin(), points.end());
}

Vec3 LineRenderer::WorldPosition(int index) const {
    // A bad index yields the origin, which in local space comes out as the node's own position.
    const Vec3 p = GetPosition(index);
    return useWorldSpace ? p : node()->TransformPoint(p);
}

GF_REGISTER(LineRenderer)

}  // namespace gf
