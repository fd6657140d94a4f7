// The animation frame system: loads and caches controllers, advances every enabled Animator in
// the Animate phase (states, events, pose, state components, motion callback), then solves arm IK.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/frame_system.h"

namespace gf {

class AnimController;
class Animator;
class ArmIK;
class Engine;

class Resources;

/// Reads the controller at content/anim/PATH.json; nullptr with the errors appended when unusable.
std::unique_ptr<AnimController> ReadController(const Resources& resources, std::string_view path,
                                               std::vector<std::string>& errors);

class AnimationSystem final : public FrameSystem {
public:
    explicit AnimationSystem(Engine& engine);
    ~AnimationSystem() override;
    const char* name() const override { return "Animation"; }
    void Animate(Engine& engine) override;

    /// The controller at content/anim/PATH.json, loaded once and kept for the app's life;
    /// nullptr (with the error logged once, naming the file and field) when unusable.
    const AnimController* LoadController(std::string_view path);
    /// Registers a controller built in code (tests, tools) under `path`.
    const AnimController* AddController(std::string path,
                                        std::unique_ptr<AnimController> controller);

    void Add(Animator* animator);
    void Remove(Animator* animator);
    void Add(ArmIK* ik);
    void Remove(ArmIK* ik);
    size_t animatorCount() const;

private:
    Engine& engine_;
    std::map<std::string, std::unique_ptr<AnimController>, std::less<>> controllers_;
    std::set<std::string, std::less<>> failed_;
    // Removal leaves a null during a pass (callbacks may enable and disable animators).
    std::vector<Animator*> animators_;
    std::vector<ArmIK*> iks_;
    bool iterating_ = false;
};

}  // namespace gf
