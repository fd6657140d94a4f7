#include "progression/upgrade.h"

#include "platform/reflect/type_builder.h"

namespace gf {

void Upgrade::Describe(TypeBuilder<Upgrade>& t) {
    t.Field("id", &Upgrade::id)
        .Field("isPowerUp", &Upgrade::isPowerUp)
        .Field("icon", &Upgrade::icon)
        .Field("description", &Upgrade::description);
}
GF_REGISTER(Upgrade)

}  // namespace gf
