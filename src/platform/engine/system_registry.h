// Facilities register the frame systems they need; every Engine creates them all, ordered by
// `order` (lower first), so a facility joins the frame without any central list to edit.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/frame_system.h"

namespace gf {

class Engine;

struct SystemFactory {
    int order;
    const char* name;
    std::function<std::unique_ptr<FrameSystem>(Engine&)> make;
};

class SystemRegistry {
public:
    static SystemRegistry& Get();
    void Add(SystemFactory factory);
    /// The factories sorted by order.
    std::vector<SystemFactory> Sorted() const;

private:
    std::vector<SystemFactory> factories_;
};

/// Orders of the systems the engine knows of; the frame phase of each hook is fixed by the
/// engine, this only orders systems within one phase.
namespace system_order {
inline constexpr int kInput = 100;
inline constexpr int kPhysics = 200;
inline constexpr int kNavigation = 300;
inline constexpr int kAnimation = 400;
inline constexpr int kTweens = 500;
inline constexpr int kParticles = 600;
inline constexpr int kCamera = 700;
inline constexpr int kAudio = 800;
inline constexpr int kRenderer = 900;
inline constexpr int kOverlay = 1000;
}  // namespace system_order

/// In a facility's source file: GF_REGISTER_SYSTEM(PhysicsSystem, system_order::kPhysics,
/// [](Engine& e) { return std::make_unique<PhysicsSystem>(e); })
#define GF_REGISTER_SYSTEM(Name, Order, Make)                          \
    namespace {                                                        \
    [[maybe_unused]] const bool gfSystemRegistered_##Name =            \
        (::gf::SystemRegistry::Get().Add({Order, #Name, Make}), true); \
    }

}  // namespace gf
