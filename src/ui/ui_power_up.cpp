/*
 * Ties a power-up's icon to a slot by registering its type there and making the icon a child of
 * the slot's node.
 */
#include "ui/ui_power_up.h"

#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"
#include "ui/ui_power_up_place_holder.h"

namespace gf {

void UI_PowerUp::Describe(TypeBuilder<UI_PowerUp>& t) {
    t.Field("powerUp", &UI_PowerUp::powerUp);
}
GF_REGISTER(UI_PowerUp)

void UI_PowerUp::ChangePlacement(UI_PowerUp_PlaceHolder* placeHolder) {
    if (!placeHolder) return;
    placeHolder->RegisterPowerUp(powerUp);
    node()->SetParent(placeHolder->node(), false);
    // Offset and scale are local to the parent, so they are reset after the move.
    node()->SetLocalPosition(Vec3(0.0f));
    node()->SetLocalScale(Vec3(1.0f));
}

}  // namespace gf
