/*
 * Registers the ingot count for reflection, as a state and as an operation that reads it.
 */
#include "progression/ingots_controller.h"

#include "platform/reflect/type_builder.h"

namespace gf {

void IngotsController::Describe(TypeBuilder<IngotsController>& t) {
    t.State("collectedIngotsCount", &IngotsController::collectedIngotsCount)
        .Op("GetTotalIngotsCollected", &IngotsController::GetTotalIngotsCollected);
}
GF_REGISTER(IngotsController)

}  // namespace gf
