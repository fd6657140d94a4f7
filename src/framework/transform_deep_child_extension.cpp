/*
 * Searches a node tree with a queue instead of recursion.
 */
#include "framework/transform_deep_child_extension.h"

#include <deque>

#include "platform/scene/node.h"

namespace gf {

Node* FindDeepChild(Node* node, std::string_view name) {
    if (!node) return nullptr;
    std::deque<Node*> queue{node};
    while (!queue.empty()) {
        Node* n = queue.front();
        queue.pop_front();
        if (n->name() == name) return n;
        // Children join behind the nodes already waiting, so shallower matches are found first.
        for (Node* c : n->children()) queue.push_back(c);
    }
    return nullptr;
}

}  // namespace gf
