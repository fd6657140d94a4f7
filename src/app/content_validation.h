// `gatefall --validate`: every content file built and checked, nothing run.
#pragma once

#include <string>
#include <vector>

namespace gf {

class Engine;

/// Every error in the layer table, the build list, the scenes (listed and under scenes/), the
/// templates and the data assets, each "file: /json/path: message".
std::vector<std::string> ValidateContent(Engine& engine);

}  // namespace gf
