// Something agents go around. A non-carving obstacle is avoided by the crowd's steering as it
// moves (a still, massive member of the crowd); a carving obstacle cuts its footprint out of the
// walkable mesh, so paths plan around it. Carving rebuilds the mesh: with
// `carveOnlyStationary` a moving obstacle carves only once it has stood still for
// `carvingTimeToStationary` seconds, and is avoided meanwhile.
#pragma once

#include <memory>
#include <vector>

#include "platform/math/math.h"
#include "platform/scene/component.h"

namespace gf {

template <class T>
class TypeBuilder;
struct ObstacleState;

enum class ObstacleShape { Box, Capsule };

class NavMeshObstacle final : public Component {
    GF_TYPE(NavMeshObstacle)
public:
    NavMeshObstacle();
    ~NavMeshObstacle() override;

    ObstacleShape shape = ObstacleShape::Box;
    Vec3 center{0.0f};
    /// Box: full edge lengths. Capsule: x is the diameter, y the height.
    Vec3 size{1.0f};
    bool carving = false;
    bool carveOnlyStationary = true;
    /// A carving obstacle that moved farther than this re-carves.
    float carvingMoveThreshold = 0.1f;
    float carvingTimeToStationary = 0.5f;

    static void Describe(TypeBuilder<NavMeshObstacle>& t);

    /// Corners of the obstacle's volume in world space (for the footprint).
    void Corners(std::vector<Vec3>& out) const;
    /// Radius of the circle around the footprint, world units.
    float FootprintRadius() const;

    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class NavigationWorld;
    friend struct NavigationImpl;
    std::unique_ptr<ObstacleState> state_;
};

}  // namespace gf
