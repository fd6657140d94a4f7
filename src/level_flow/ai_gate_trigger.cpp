#include "level_flow/ai_gate_trigger.h"

#include "level_flow/ai_circle_area.h"
#include "platform/reflect/type_builder.h"

namespace gf {

void Ai_GateTrigger::Describe(TypeBuilder<Ai_GateTrigger>& t) {
    t.Field("enteringAreaGate", &Ai_GateTrigger::enteringAreaGate)
        .Field("circleArea", &Ai_GateTrigger::circleArea);
}
GF_REGISTER(Ai_GateTrigger)

}  // namespace gf
