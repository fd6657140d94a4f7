// What a value left out of a content file is: the settings of every registered type as a fresh
// instance holds them (a component's "enabled" among them) and a fresh node's properties. The
// content generators read it (`gatefall --print-defaults`) to leave out what equals its default, so
// the files a person reads hold only what was chosen.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace gf {

class Scene;

/// {"node": {property: value}, "types": {"TypeName": {field: value}},
///  "structs": {"TypeName": [field, ...]}}: the fields under "structs" are settings structs,
/// whose members a file may leave out one by one. `scratch` lends a node for a moment.
nlohmann::json DeclaredDefaults(Scene& scratch);

}  // namespace gf
