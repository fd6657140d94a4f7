// Level-wide bookkeeping: the enemies killed, each counted once.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene/singleton.h"

namespace gf {

template <class T>
class TypeBuilder;

class Ai_Manager final : public Singleton<Ai_Manager> {
    GF_TYPE(Ai_Manager)

public:
    static void Describe(TypeBuilder<Ai_Manager>& t);

    /// Distinct enemies reported dead.
    int32_t GetEnemiesSlainCount() const { return static_cast<int32_t>(deadEnemies.size()); }

    std::vector<Handle<Node>> deadEnemies;
    int32_t killedEnemiesByPlayer = 0;
};

}  // namespace gf
