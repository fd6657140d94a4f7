/*
 * Turns the hero's first touch of a gate volume into level progress: OnTriggerEntered filters by
 * tag, and Pass starts the fight, reports the gate and switches the colliders off.
 */
#include "level_flow/ai_gate_trigger.h"

#include <vector>

#include "level_flow/ai_circle_area.h"
#include "level_flow/ai_manager.h"
#include "platform/physics/collider.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"

namespace gf {

void Ai_GateTrigger::Describe(TypeBuilder<Ai_GateTrigger>& t) {
    t.Field("enteringAreaGate", &Ai_GateTrigger::enteringAreaGate)
        .Field("circleArea", &Ai_GateTrigger::circleArea)
        .State("spent", &Ai_GateTrigger::spent);
}
GF_REGISTER(Ai_GateTrigger)

void Ai_GateTrigger::OnTriggerEntered(Collider& other) {
    if (other.node()->tag != kPlayerTag) return;
    Pass();
}

void Ai_GateTrigger::Pass() {
    if (spent) return;
    // Set before the calls below, so another contact cannot report the same gate twice.
    spent = true;
    if (enteringAreaGate)
        if (Ai_CircleArea* area = circleArea.get()) area->OnAreaEntered();
    // Entrances and exits both report, since the manager's gate list holds both.
    if (Ai_Manager* manager = Ai_Manager::Existing()) manager->OnGatePassed();
    std::vector<Collider*> colliders;
    node()->GetComponents(colliders);
    for (Collider* c : colliders) c->SetEnabled(false);
}

}  // namespace gf
