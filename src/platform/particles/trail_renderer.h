// A trail behind a moving node (bullets, dashes): the node's recent world positions with their
// age, colour and width, newest first. A renderer draws a ribbon from the node's position
// through points() in order; the state is computed headless in the particle phase.
#pragma once

#include <span>
#include <vector>

#include "platform/curves/curve.h"
#include "platform/curves/gradient.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/component.h"
#include "platform/scene/component_list.h"

namespace gf {

template <class T>
class TypeBuilder;
class ParticleSimulationSystem;

class TrailRenderer final : public Component {
    GF_TYPE(TrailRenderer)

public:
    static void Describe(TypeBuilder<TrailRenderer>& t);

    /// Seconds a point lives.
    float time = 0.3f;
    /// World units the node moves before a new point is laid.
    float minVertexDistance = 0.1f;
    /// Width at the head and at the tail (world units), blended by age / time.
    float startWidth = 0.2f;
    float endWidth = 0.0f;
    /// Over age / time: 0 at the head, 1 at the tail.
    Gradient colorGradient;
    /// While false no new points are laid; the old ones still age out.
    bool emitting = true;
    /// Storage is made for this many points up front.
    int maxPoints = 64;

    /// Newest first; each with its world position, age, colour and width.
    std::span<const TrailPoint> points() const { return points_; }
    void Clear() { points_.clear(); }
    /// Ages the points and lays one at the node; the ParticleSimulationSystem calls this.
    void Step(float dt);

    void OnEnabled() override;
    void OnDisabled() override;

private:
    std::vector<TrailPoint> points_;
    ListMembership<TrailRenderer> membership_;
};

}  // namespace gf
