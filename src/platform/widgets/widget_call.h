// A call authored in content and made when a widget fires: the named operation of the first
// component on `node` that declares it ({"node": "Sounds/Click", "op": "Play"}), with optional
// arguments of plain values in the operation's order
// ({"node": "Effects/Sounds", "op": "PlayOneShot", "args": ["Click"]}).
#pragma once

#include <string>
#include <vector>

#include "platform/reflect/codec.h"
#include "platform/scene/object.h"

namespace gf {

struct WidgetCall {
    Handle<Node> node;
    std::string op;
    /// An array: numbers, booleans, strings.
    Json args = Json::array();
};

/// Makes each call; a missing node or operation is logged with `what` (the widget's path).
void InvokeWidgetCalls(const std::vector<WidgetCall>& calls, const std::string& what);

template <>
struct Codec<WidgetCall> {
    static bool Read(const Json& j, WidgetCall& out, ReadContext& ctx);
    static Json Write(const WidgetCall& call);
};

}  // namespace gf
