// Where a screen widget sits, for things in the world that fly toward it or show under it (the
// experience dots and the full-bar glow, the collected ingots).
#pragma once

#include "platform/math/math.h"

namespace gf {

class Camera;
class Engine;
class Node;

/// The screen position (pixels, y up, as the camera's screen points) of the pivot of the widget
/// on `uiPoint`, laid out now if it has not been yet; a node without a widget gives its own
/// position's x and y. False (and `out` untouched) for a widget that has no place on the screen
/// yet (one that joins the layout only when the level's first frame runs).
bool ScreenPositionOf(const Node& uiPoint, Engine& engine, Vec2& out);

/// The world point `distance` units along `camera`'s ray through the screen position of
/// `uiPoint` (the screen's middle for none), as the camera stands now. False (and `out`
/// untouched) when the widget has no place on the screen yet.
bool WorldPointUnder(const Node* uiPoint, const Camera& camera, float distance, Engine& engine,
                     Vec3& out);

}  // namespace gf
