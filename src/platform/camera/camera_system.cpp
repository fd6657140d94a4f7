/*
 * Sums the live impulses into one 2D offset per frame and applies it to each active camera along
 * that camera's own right and up axes. AddImpulse queues an impulse; Tweens ages, sums and drops
 * them before it moves the cameras. A camera with an enabled rig gets the offset through Step,
 * while for the others shaken_ remembers what was added so that the next update can subtract it.
 */
#include "platform/camera/camera_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/camera/camera.h"
#include "platform/camera/camera_follow_rig.h"
#include "platform/engine/engine.h"
#include "platform/engine/system_registry.h"
#include "platform/scene/scene.h"

namespace gf {

namespace {
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

}  // namespace

CameraSystem::CameraSystem(Engine&) {
    impulses_.reserve(32);
    shaken_.reserve(8);
}

void CameraSystem::AddImpulse(float amplitude, float seconds, float frequency) {
    // The negated test also refuses a NaN duration. Tweens divides by the duration, so zero must
    // not get in.
    if (!(seconds > 0.0f) || amplitude == 0.0f) return;
    // Phases from a counter: every run of the same inputs shakes the same way.
    ++counter_;
    const float px = std::fmod(counter_ * 0.618034f, 1.0f) * kTwoPi;
    const float py = std::fmod(counter_ * 0.414214f + 0.25f, 1.0f) * kTwoPi;
    impulses_.push_back({amplitude, seconds, std::max(0.0f, frequency), 0.0f, px, py});
}

void CameraSystem::Tweens(Engine& engine) {
    const float dt = engine.time().deltaTime;
    shake_ = Vec2(0.0f);
    for (Impulse& i : impulses_) {
        i.age += dt;
        // Falls from 1 to 0 and is then squared: at age 0.15 of a 0.3 second shake, left is 0.5
        // and the envelope 0.25.
        const float left = std::max(0.0f, 1.0f - i.age / i.duration);
        const float envelope = left * left;
        const float w = kTwoPi * i.frequency * i.age;
        shake_ +=
            Vec2(std::sin(w + i.phaseX), std::sin(w * 1.31f + i.phaseY)) * (i.amplitude * envelope);
    }
    std::erase_if(impulses_, [](const Impulse& i) { return i.age >= i.duration; });

    auto update = [&](Camera& camera) {
        Node* n = camera.node();
        auto it = std::find_if(shaken_.begin(), shaken_.end(),
                               [&](const Shaken& s) { return s.camera == camera.id(); });
        if (auto* rig = n->GetComponent<CameraFollowRig>(); rig && rig->enabled()) {
            // Step sets the node's position from the rig's own base, so the old offset need not be
            // subtracted, just forgotten.
            if (it != shaken_.end()) shaken_.erase(it);
            const Vec3 offset = n->right() * shake_.x + n->up() * shake_.y;
            rig->Step(dt, offset);
            return;
        }
        // No rig: take last frame's shake off and put this frame's on.
        const Vec3 previous = it != shaken_.end() ? it->applied : Vec3(0.0f);
        const Vec3 offset = n->right() * shake_.x + n->up() * shake_.y;
        if (previous == Vec3(0.0f) && offset == Vec3(0.0f)) return;
        n->SetPosition(n->position() - previous + offset);
        if (it != shaken_.end())
            it->applied = offset;
        else
            shaken_.push_back({camera.id(), offset});
    };
    for (Camera* camera : cameras_.items())
        if (camera->isActiveAndEnabled()) update(*camera);
    // A disabled camera that still carries an offset keeps its entry, so the offset comes off once
    // the camera is enabled again.
    std::erase_if(shaken_, [](const Shaken& s) {
        return !Object::Resolve(s.camera) || s.applied == Vec3(0.0f);
    });
}

GF_REGISTER_SYSTEM(CameraSystem, system_order::kCamera,
                   [](Engine& e) { return std::make_unique<CameraSystem>(e); })

}  // namespace gf
