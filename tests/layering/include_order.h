// The layer order of src/ and the check that every include follows it: a folder includes only
// itself and the folders below it, and the engine (platform) includes no game folder at all.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace gf::layering {

/// The layers of src/, top to bottom, each the folders it holds; folders of one layer may
/// include each other (docs/architecture.md draws the same order).
const std::vector<std::vector<std::string_view>>& LayerOrder();

/// One line per include against the order, "src/<file>:<line>: ...", in path order; and one
/// for every folder of `srcRoot` that has no place in the order.
std::vector<std::string> IncludesAgainstTheOrder(const std::filesystem::path& srcRoot);

}  // namespace gf::layering
