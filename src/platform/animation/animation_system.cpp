/*
 * Hands out controllers by path and drives the animators and arm IKs that have registered
 * themselves. A load goes through ReadController once per path, and either the controller or the
 * failure is remembered. The two component lists hold bare pointers and own nothing, so a
 * component has to be removed before it dies. Animate walks both lists by index and afterwards
 * sweeps out the slots that Remove set to null meanwhile.
 */
#include "platform/animation/animation_system.h"

#include <algorithm>

#include "platform/animation/anim_controller.h"
#include "platform/animation/animator.h"
#include "platform/animation/arm_ik.h"
#include "platform/engine/engine.h"
#include "platform/engine/system_registry.h"
#include "platform/log/log.h"
#include "platform/resources/resources.h"

namespace gf {

AnimationSystem::AnimationSystem(Engine& engine) : engine_(engine) {
    animators_.reserve(512);
    iks_.reserve(64);
}

AnimationSystem::~AnimationSystem() = default;

std::unique_ptr<AnimController> ReadController(const Resources& resources, std::string_view path,
                                               std::vector<std::string>& errors) {
    if (!Resources::IsContentPath(path)) {
        // Dumping the path as JSON quotes and escapes it, so the message stays on one line even if
        // the path holds a line break.
        errors.push_back(nlohmann::json(std::string(path)).dump() + " is not a content path");
        return nullptr;
    }
    const std::string file = "anim/" + std::string(path) + ".json";
    nlohmann::json j;
    std::string error;
    if (!resources.ReadJson(file, j, error)) {
        errors.push_back(error);
        return nullptr;
    }
    return AnimController::FromJson(j, file, errors);
}

const AnimController* AnimationSystem::LoadController(std::string_view path) {
    // Controllers are looked up before failures, so one registered through AddController after a
    // failed load is still found.
    if (auto it = controllers_.find(path); it != controllers_.end()) return it->second.get();
    if (failed_.contains(path)) return nullptr;
    std::vector<std::string> errors;
    std::unique_ptr<AnimController> c = ReadController(engine_.resources(), path, errors);
    if (!c) {
        for (const auto& e : errors) log::Error("{}", e);
        failed_.emplace(path);
        return nullptr;
    }
    return AddController(std::string(path), std::move(c));
}

const AnimController* AnimationSystem::AddController(std::string path,
                                                     std::unique_ptr<AnimController> c) {
    c->path = path;
    // Registering a path again destroys the controller stored there, so no animator may still be
    // using it.
    auto& slot = controllers_[std::move(path)];
    slot = std::move(c);
    return slot.get();
}

void AnimationSystem::Add(Animator* a) {
    if (std::find(animators_.begin(), animators_.end(), a) == animators_.end())
        animators_.push_back(a);
}
void AnimationSystem::Remove(Animator* a) {
    auto it = std::find(animators_.begin(), animators_.end(), a);
    if (it == animators_.end()) return;
    // Erasing during a pass would shift later entries under Animate's index and skip one; a null
    // keeps every position until the pass ends.
    if (iterating_)
        *it = nullptr;
    else
        animators_.erase(it);
}
void AnimationSystem::Add(ArmIK* ik) {
    if (std::find(iks_.begin(), iks_.end(), ik) == iks_.end()) iks_.push_back(ik);
}
void AnimationSystem::Remove(ArmIK* ik) {
    auto it = std::find(iks_.begin(), iks_.end(), ik);
    if (it == iks_.end()) return;
    if (iterating_)
        *it = nullptr;
    else
        iks_.erase(it);
}

size_t AnimationSystem::animatorCount() const {
    return static_cast<size_t>(
        std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

void AnimationSystem::Animate(Engine& engine) {
    const float dt = engine.time().deltaTime;
    iterating_ = true;
    // Animators enabled during the pass join it at the end of the list, this frame.
    // Each animator's data and the nodes it moves lie scattered in memory, and a crowd's no
    // longer fits the caches: the next animators' are fetched while this one works.
    auto ahead = [this](size_t i) { return i < animators_.size() ? animators_[i] : nullptr; };
    for (size_t i = 0; i < animators_.size(); ++i) {
        // The three distances form a chain: an animator must have arrived before its arrays can be
        // found through it, and the arrays before the nodes they point to. Animator 5 is fetched
        // in these stages while 2, 3 and 4 work.
        if (const Animator* a = ahead(i + 3)) a->PrefetchSelf();
        if (const Animator* a = ahead(i + 2)) a->PrefetchData();
        if (const Animator* a = ahead(i + 1)) a->PrefetchTargets();
        if (Animator* a = animators_[i]; a && a->isActiveAndEnabled()) a->Advance(dt);
    }
    // Runs after the whole animator loop, so the arms are solved on top of this frame's poses.
    for (size_t i = 0; i < iks_.size(); ++i)
        if (ArmIK* ik = iks_[i]; ik && ik->isActiveAndEnabled()) ik->Solve();
    iterating_ = false;
    std::erase(animators_, nullptr);
    std::erase(iks_, nullptr);
}

GF_REGISTER_SYSTEM(AnimationSystem, system_order::kAnimation,
                   [](Engine& e) { return std::make_unique<AnimationSystem>(e); })

}  // namespace gf
