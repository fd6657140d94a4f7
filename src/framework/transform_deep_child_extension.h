// Breadth-first search for a named descendant node.
#pragma once

#include <string_view>

namespace gf {

class Node;

/// The start node itself is tested first; among equally deep nodes the earlier child wins;
/// inactive nodes are searched too. nullptr when no node has the name.
Node* FindDeepChild(Node* node, std::string_view name);

}  // namespace gf
