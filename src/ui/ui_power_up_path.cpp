/*
 * Builds the strip's loop once, at creation: the positions of the listed nodes are copied into the
 * spline on this node, so moving a point node afterwards leaves the curve as it was.
 */
#include "ui/ui_power_up_path.h"

#include "platform/log/log.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"
#include "platform/spline/spline_path.h"

namespace gf {

void UI_PowerUpPath::Describe(TypeBuilder<UI_PowerUpPath>& t) {
    t.Field("pathPoints", &UI_PowerUpPath::pathPoints);
}
GF_REGISTER(UI_PowerUpPath)

void UI_PowerUpPath::OnCreated() {
    SplinePath* path = node()->GetComponent<SplinePath>();
    if (!path) {
        log::Error("UI_PowerUpPath on {}: no SplinePath on the node", node()->Path());
        return;
    }
    std::vector<SplinePoint> points;
    points.reserve(pathPoints.size());
    // A handle that gives no node is skipped, so the loop may have fewer points than the list.
    for (const Handle<Node>& point : pathPoints)
        if (const Node* p = point.get())
            points.push_back({p->position(), Vec3(0, 1, 0), 1.0f, Color(1.0f)});
    path->worldSpace = true;
    path->SetPoints(std::move(points));
    path->SetClosed(true);
}

}  // namespace gf
