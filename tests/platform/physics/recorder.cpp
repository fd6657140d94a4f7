/*
 * Registers the Recorder test component with the reflection system, from inside namespace gf.
 */
#include "physics_test_helpers.h"
#include "platform/reflect/type_builder.h"

namespace gf {
using test::Recorder;
GF_REGISTER(Recorder)
}  // namespace gf
