// Ingots dropped by killed enemies and the count collected in this level.
#pragma once

#include <cstdint>

#include "platform/scene/singleton.h"

namespace gf {

template <class T>
class TypeBuilder;

class IngotsController final : public Singleton<IngotsController> {
    GF_TYPE(IngotsController)

public:
    static void Describe(TypeBuilder<IngotsController>& t);
    int32_t GetTotalIngotsCollected() const { return collectedIngotsCount; }

    int32_t collectedIngotsCount = 0;
};

}  // namespace gf
