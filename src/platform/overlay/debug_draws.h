// The overlay's debug drawings of the physics and navigation worlds: every collider as a wire
// shape (triggers in green, solids in orange) and the walkable mesh's polygon edges (cyan).
#pragma once

#include <vector>

#include "platform/math/math.h"

namespace gf {

class Scene;
class RenderBatch;
class NavigationWorld;
class RenderSystem;

void DrawColliders(Scene& scene, RenderBatch& batch);
/// Each enabled mesh renderer's box (green).
void DrawRendererBounds(const RenderSystem& render, RenderBatch& batch);
/// `scratch` keeps its storage between frames.
void DrawWalkableMesh(const NavigationWorld& navigation, RenderBatch& batch,
                      std::vector<Vec3>& scratch);

}  // namespace gf
