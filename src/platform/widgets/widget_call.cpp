/*
 * Makes calls authored in content on the components of live nodes, and turns such calls to and
 * from JSON. The node is looked up from its handle as the call is made, so one that has gone costs
 * a log line and the calls after it still run. Once the required keys are there, reading goes
 * through the remaining fields even after one fails, so the context gathers the errors of them
 * together.
 */
#include "platform/widgets/widget_call.h"

#include "platform/log/log.h"
#include "platform/scene/node.h"

namespace gf {

void InvokeWidgetCalls(const std::vector<WidgetCall>& calls, const std::string& what) {
    for (const WidgetCall& call : calls) {
        Node* node = call.node.get();
        if (!node) {
            log::Error("{}: the node of the call to {} is gone", what, call.op);
            continue;
        }
        bool called = false;
        for (const auto& c : node->components()) {
            if (c->isDestroyed()) continue;
            const OpInfo* op = c->typeInfo().FindOp(call.op);
            if (!op) continue;
            ReadContext ctx(what);
            const OpResult result = op->call(*c, call.args, ctx);
            if (!result.ok)
                log::Error("{}: {} on {}: {}", what, call.op, node->Path(), result.error);
            // A failed operation counts as called too: later components are not tried, and the
            // message about no component having it is not added.
            called = true;
            break;
        }
        if (!called)
            log::Error("{}: no component on {} has the operation {}", what, node->Path(), call.op);
    }
}

bool Codec<WidgetCall>::Read(const Json& j, WidgetCall& out, ReadContext& ctx) {
    if (!j.is_object() || !j.contains("node") || !j.contains("op")) {
        ctx.Error("expected {\"node\": PATH, \"op\": NAME}");
        return false;
    }
    bool ok;
    {
        ReadContext::Scope s(ctx, "node");
        ok = Codec<Handle<Node>>::Read(j["node"], out.node, ctx);
    }
    {
        ReadContext::Scope s(ctx, "op");
        // Read stands before && ok, so a bad node does not keep the op from being read.
        ok = Codec<std::string>::Read(j["op"], out.op, ctx) && ok;
    }
    if (j.contains("args")) {
        ReadContext::Scope s(ctx, "args");
        if (j["args"].is_array()) {
            out.args = j["args"];
        } else {
            ctx.Error("expected an array of arguments");
            ok = false;
        }
    }
    return ok;
}

Json Codec<WidgetCall>::Write(const WidgetCall& call) {
    Json j{{"node", Codec<Handle<Node>>::Write(call.node)}, {"op", call.op}};
    if (!call.args.empty()) j["args"] = call.args;
    return j;
}

}  // namespace gf
