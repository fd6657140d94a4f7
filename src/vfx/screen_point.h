// Where a HUD element sits on the screen, for effects that fly toward it.
#pragma once

#include "platform/math/math.h"

namespace gf {

class Engine;
class Node;

/// The screen position (pixels, y up, as the camera's screen points) of the pivot of the widget
/// on `uiPoint`, laid out now if it has not been yet; a node without a widget gives its own
/// position's x and y. False (and `out` untouched) for a widget that has no place on the screen
/// yet (one that joins the layout only when the level's first frame runs).
bool ScreenPositionOf(const Node& uiPoint, Engine& engine, Vec2& out);

}  // namespace gf
