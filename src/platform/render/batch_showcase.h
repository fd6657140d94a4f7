// Feeds the render batch every frame with a ring of glowing dots circling the node, a trail
// that follows one of them and a line loop on the ground — the batch's kinds side by side for
// the dev gallery, where they can be seen and judged.
#pragma once

#include <vector>

#include "platform/math/math.h"
#include "platform/scene/component.h"

namespace gf {

template <class T>
class TypeBuilder;

class BatchShowcase final : public Component {
    GF_TYPE(BatchShowcase)

public:
    static void Describe(TypeBuilder<BatchShowcase>& t);

    int dots = 24;
    float radius = 1.6f;
    float height = 0.6f;
    /// Turns a second.
    float speed = 0.25f;
    Color color{0.35f, 0.95f, 1.0f, 0.9f};
    Color trailColor{1.0f, 0.35f, 0.3f, 1.0f};

    void OnLateFrame() override;

private:
    std::vector<Vec3> points_;
};

}  // namespace gf
