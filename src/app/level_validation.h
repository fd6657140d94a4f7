// The checks `gatefall --validate` makes of a level scene beyond its fields: the hero's start,
// every fight area's centre and spawn circle, and the portal lie on the walkable mesh and are
// reachable from the start; each area, with its gates closed, is sealed off from the rest of
// the route; every area has both gates, and lists them; waves are not negative; the portal
// stands at its level's position.
//
// The rule holds for a scene with a "Level" node carrying the level's bookkeeping (Ai_Manager);
// a scene without one is not a playable level yet and is left alone.
#pragma once

#include <string>
#include <vector>

namespace gf {

class Engine;

/// Loads scene `sceneName` (level number `level`) without running a frame and adds one line per
/// fault to `errors`, "scenes/NAME.json: node path: message". The scene stays loaded.
void ValidateLevel(Engine& engine, const std::string& sceneName, int level,
                   std::vector<std::string>& errors);

}  // namespace gf
