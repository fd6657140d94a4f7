/*
 * Describes the probe's data to the reflection system and holds the single journal shared by all
 * probes.
 */
#include "probe_component.h"

#include "platform/reflect/type_builder.h"

namespace gf {

void ProbeComponent::Describe(TypeBuilder<ProbeComponent>& t) {
    t.Field("label", &ProbeComponent::label)
        .Field("speed", &ProbeComponent::speed)
        .Field("weight", &ProbeComponent::weight)
        .Field("offset", &ProbeComponent::offset)
        .Field("target", &ProbeComponent::target)
        .Field("partner", &ProbeComponent::partner)
        .State("frames", &ProbeComponent::frames);
}
GF_REGISTER(ProbeComponent)

std::vector<std::string>& ProbeComponent::Journal() {
    // Lives as long as the process, so entries outlast the scene until a caller clears them.
    static std::vector<std::string> journal;
    return journal;
}

}  // namespace gf
