#include "level_flow/ai_gate.h"

#include "platform/reflect/type_builder.h"

namespace gf {

void Ai_Gate::Describe(TypeBuilder<Ai_Gate>& t) {
    t.Field("walkBlocker", &Ai_Gate::walkBlocker).State("openEuler", &Ai_Gate::openEuler);
}
GF_REGISTER(Ai_Gate)

}  // namespace gf
