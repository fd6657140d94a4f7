/*
 * Ties a scene component to a record in the navigation system's obstacle list and supplies the
 * world-space shape its carve is made from. Enabling adds the record; disabling or destroying
 * takes it out, and the record survives in the component for the next time. Each record knows its
 * own index in the list, so removal needs no search.
 */
#include "platform/navigation/nav_mesh_obstacle.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/navigation/navigation_impl.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"

namespace gf {

template <>
struct EnumMembers<ObstacleShape> {
    static constexpr std::array<std::pair<std::string_view, int>, 2> members{
        {{"Box", 0}, {"Capsule", 1}}};
};

NavMeshObstacle::NavMeshObstacle() = default;

NavMeshObstacle::~NavMeshObstacle() {
    // The navigation system nulls this pointer when it goes first, so a component that outlives it
    // does not reach into freed memory.
    if (state_ && state_->nav) state_->nav->Unregister(*this);
}

void NavMeshObstacle::Describe(TypeBuilder<NavMeshObstacle>& t) {
    t.Field("shape", &NavMeshObstacle::shape);
    t.Field("center", &NavMeshObstacle::center);
    t.Field("size", &NavMeshObstacle::size);
    t.Field("carving", &NavMeshObstacle::carving);
    t.Field("carveOnlyStationary", &NavMeshObstacle::carveOnlyStationary);
    t.Field("carvingMoveThreshold", &NavMeshObstacle::carvingMoveThreshold);
    t.Field("carvingTimeToStationary", &NavMeshObstacle::carvingTimeToStationary);
}

void NavMeshObstacle::Corners(std::vector<Vec3>& out) const {
    const Vec3 half = glm::abs(size) * 0.5f;
    if (shape == ObstacleShape::Capsule) {
        // An octagon around the circle, at the bottom and the top.
        const float r = half.x / std::cos(glm::radians(22.5f));
        // Corners start at 22.5 degrees, so the flat sides face x and z at exactly half.x: a
        // diameter of 1 puts the corners about 0.541 out and the sides at 0.5. The first eight
        // form the bottom ring.
        for (int i = 0; i < 16; ++i) {
            const float a = glm::radians(45.0f * float(i % 8) + 22.5f);
            out.push_back(node()->TransformPoint(
                center + Vec3(r * std::cos(a), i < 8 ? -half.y : half.y, r * std::sin(a))));
        }
        return;
    }
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks the sign of one axis: i = 5 gives (+1, -1, +1).
        const Vec3 s((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
        out.push_back(node()->TransformPoint(center + s * half));
    }
}

float NavMeshObstacle::FootprintRadius() const {
    const Vec3 s = glm::abs(size * node()->lossyScale()) * 0.5f;
    // A box of 3 by 4 at scale one gives 2.5, half its diagonal. The floor of 0.05 keeps a
    // flattened obstacle from having no radius.
    return std::max(shape == ObstacleShape::Capsule ? s.x : std::sqrt(s.x * s.x + s.z * s.z),
                    0.05f);
}

void NavMeshObstacle::OnEnabled() {
    NavigationOf(engine()).impl_->Register(*this);
}

void NavMeshObstacle::OnDisabled() {
    if (state_ && state_->nav) state_->nav->Unregister(*this);
}

void NavigationImpl::Register(NavMeshObstacle& o) {
    if (!o.state_) o.state_ = std::make_unique<ObstacleState>();
    ObstacleState& s = *o.state_;
    // Registering twice must not add a second entry, as the record has room for one index only.
    if (s.registered) return;
    s.nav = this;
    s.owner = &o;
    s.registered = true;
    s.crowdIndex = -1;
    s.carved = false;
    s.wantsCarve = false;
    s.stillFor = 0.0f;
    s.lastPosition = o.node()->TransformPoint(o.center);
    s.listIndex = static_cast<uint32_t>(obstacles.size());
    obstacles.push_back(&s);
}

void NavigationImpl::Unregister(NavMeshObstacle& o) {
    ObstacleState& s = *o.state_;
    if (!s.registered) return;
    if (s.crowdIndex >= 0 && crowd) crowd->removeAgent(s.crowdIndex);
    s.crowdIndex = -1;
    if (s.carved) CarveChanged(s.area);  // the hole goes with it at the next step
    s.carved = false;
    s.wantsCarve = false;
    s.registered = false;
    // The last record fills the gap, which changes the list's order. When this record is itself
    // the last, the swap does nothing, so its index is cleared only afterwards.
    ObstacleState* last = obstacles.back();
    obstacles[s.listIndex] = last;
    last->listIndex = s.listIndex;
    obstacles.pop_back();
    s.listIndex = ~0u;
}

GF_REGISTER(NavMeshObstacle)

}  // namespace gf
