/*
 * Turns live state into wire shapes for the overlay: each function reads its source and appends
 * lines to the RenderBatch it is handed. Collider shapes and primitive boxes are given in node
 * space, so they go through the node's transform on the way to the batch. The walkable mesh's
 * edges arrive as world points and are only lifted.
 */
#include "platform/overlay/debug_draws.h"

#include <array>
#include <glm/gtc/matrix_transform.hpp>
#include <utility>

#include "platform/navigation/navigation_world.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_batch.h"
#include "platform/render/render_system.h"
#include "platform/scene/scene.h"

namespace gf {

void DrawColliders(Scene& scene, RenderBatch& batch) {
    std::vector<Collider*> colliders;
    scene.FindComponents(colliders);
    for (const Collider* c : colliders) {
        if (!c->inWorld()) continue;
        const Color color =
            c->isTrigger ? Color(0.3f, 1.0f, 0.4f, 1.0f) : Color(1.0f, 0.55f, 0.1f, 1.0f);
        const ShapeSpec shape = c->shape();
        const Node& node = *c->node();
        // The centre offset applies inside the node's transform, so a box takes its rotation and
        // scale from this matrix and its half extents are passed unscaled.
        const Mat4 local = glm::translate(node.localToWorld(), shape.center);
        // A circle gets a world centre and a bare radius, so its scale is applied by hand. The
        // largest axis counts, made positive for mirrored nodes: scale (1, -3, 2) with radius 0.5
        // gives 1.5.
        const Vec3 scale = glm::abs(node.lossyScale());
        const float widest = std::max(scale.x, std::max(scale.y, scale.z));
        switch (shape.kind) {
            case ShapeSpec::Kind::Box:
                batch.AddWireBox(local, shape.halfExtents, color, 0.03f);
                break;
            case ShapeSpec::Kind::Sphere:
                batch.AddWireCircle(node.TransformPoint(shape.center), shape.radius * widest, color,
                                    0.03f);
                break;
            case ShapeSpec::Kind::Capsule: {
                Vec3 axis(0.0f);
                // Offset from the middle to each cap's centre: height 2 and radius 0.5 give 0.5.
                // Height 0.8 with that radius would give -0.1, so the clamp lets both circles meet
                // at the middle.
                axis[shape.axis] = std::max(0.0f, shape.height * 0.5f - shape.radius);
                batch.AddWireCircle(node.TransformPoint(shape.center + axis), shape.radius * widest,
                                    color, 0.03f);
                batch.AddWireCircle(node.TransformPoint(shape.center - axis), shape.radius * widest,
                                    color, 0.03f);
                batch.AddLine(node.TransformPoint(shape.center + axis),
                              node.TransformPoint(shape.center - axis), color, 0.03f);
                break;
            }
            case ShapeSpec::Kind::Mesh:
                if (!shape.vertices || !shape.indices) break;
                // Three indices make a triangle; an incomplete group at the end is skipped.
                for (size_t i = 0; i + 2 < shape.indices->size(); i += 3)
                    for (int e = 0; e < 3; ++e) {
                        const Vec3 a = (*shape.vertices)[(*shape.indices)[i + e]];
                        // The modulo closes the triangle: corners 0-1, 1-2, then 2-0.
                        const Vec3 b = (*shape.vertices)[(*shape.indices)[i + (e + 1) % 3]];
                        batch.AddLine(node.TransformPoint(a), node.TransformPoint(b), color, 0.02f);
                    }
                break;
        }
    }
}

void DrawRendererBounds(const RenderSystem& render, RenderBatch& batch) {
    // The primitives never change: their boxes are made once, not every frame.
    static const auto bounds = [] {
        std::array<std::pair<Vec3, Vec3>, static_cast<size_t>(MeshKind::Count)> b{};
        for (size_t k = 0; k < b.size(); ++k) {
            const MeshData mesh = GenerateMesh(static_cast<MeshKind>(k));
            // Stored as centre and half size, the form the wire box needs: an extent from -1 to 3
            // becomes 1 and 2.
            b[k] = {0.5f * (mesh.boundsMin + mesh.boundsMax),
                    0.5f * (mesh.boundsMax - mesh.boundsMin)};
        }
        return b;
    }();
    for (const MeshRenderer* r : render.renderers()) {
        // The range test also keeps the lookup below inside the table, which has Count entries.
        if (!r->isActiveAndEnabled() || r->mesh >= MeshKind::Count) continue;
        const auto& [centre, half] = bounds[static_cast<size_t>(r->mesh)];
        batch.AddWireBox(glm::translate(r->node()->localToWorld(), centre), half,
                         Color(0.2f, 1.0f, 0.3f, 1.0f), 0.03f);
    }
}

void DrawWalkableMesh(const NavigationWorld& navigation, RenderBatch& batch,
                      std::vector<Vec3>& scratch) {
    navigation.CollectEdges(scratch);
    // Lifted a little so the lines are not lost in the ground they lie on.
    const Vec3 lift(0.0f, 0.05f, 0.0f);
    // Two points make one segment. Comparing i + 1 with the size, not i with size - 1, keeps an
    // empty list from wrapping around.
    for (size_t i = 0; i + 1 < scratch.size(); i += 2)
        batch.AddLine(scratch[i] + lift, scratch[i + 1] + lift, Color(0.2f, 0.9f, 1.0f, 0.9f),
                      0.03f);
}

}  // namespace gf
