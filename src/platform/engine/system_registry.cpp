/*
 * Collects the factories facilities register and hands the engine a sorted copy.
 */
#include "platform/engine/system_registry.h"

#include <algorithm>

namespace gf {

SystemRegistry& SystemRegistry::Get() {
    // Built on first use, so a registration running during static initialisation finds it ready.
    static SystemRegistry registry;
    return registry;
}

void SystemRegistry::Add(SystemFactory factory) {
    factories_.push_back(std::move(factory));
}

std::vector<SystemFactory> SystemRegistry::Sorted() const {
    std::vector<SystemFactory> sorted = factories_;
    // Stable: factories of equal order keep their registration order.
    std::stable_sort(
        sorted.begin(), sorted.end(),
        [](const SystemFactory& a, const SystemFactory& b) { return a.order < b.order; });
    return sorted;
}

}  // namespace gf
