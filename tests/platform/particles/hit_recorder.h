// Records every particle hit report an effect's node receives (registered in
// particle_collision_test.cpp).
#pragma once

#include <vector>

#include "platform/particles/particle_collision.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/time/time.h"

namespace gf {

// Logs the particle hits reported to its node, one entry for each OnParticleHit call, stamped with
// the frame count so that tests can tell steps apart.
class HitRecorder final : public Component {
    GF_TYPE(HitRecorder)

public:
    struct Report {
        uint64_t frame;
        Node* collider;
        Component* colliderComponent;
        std::vector<ParticleCollisionEvent> events;
    };
    std::vector<Report> reports;
    void OnParticleHit(const ParticleHit& hit) override {
        // The events are copied into the report's own vector; the collider pointers stay raw, so
        // read them only while those nodes live.
        reports.push_back({time().frameCount,
                           hit.colliderNode,
                           hit.collider,
                           {hit.events.begin(), hit.events.end()}});
    }
};

}  // namespace gf
