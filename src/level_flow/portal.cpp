#include "level_flow/portal.h"

#include "platform/reflect/type_builder.h"

namespace gf {

void Portal::Describe(TypeBuilder<Portal>& t) {
    t.Field("type", &Portal::type)
        .Field("appearUpperHeight", &Portal::appearUpperHeight, {-100.0f, 100.0f})
        .Field("appearGroundedHeight", &Portal::appearGroundedHeight, {-100.0f, 100.0f})
        .Field("appearDuration", &Portal::appearDuration, {0.0f, 60.0f})
        .Field("appearScale", &Portal::appearScale, {0.0f, 100.0f})
        .Field("portalMiddlePoint", &Portal::portalMiddlePoint)
        .State("active", &Portal::active);
}
GF_REGISTER(Portal)

}  // namespace gf
