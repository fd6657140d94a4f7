#include "analytics/analytics_initializer.h"

#include "platform/engine/engine.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"

namespace gf {
namespace {
Handle<AnalyticsInitializer> g_instance;
}

GF_REGISTER(AnalyticsInitializer)

AnalyticsInitializer* AnalyticsInitializer::instance() {
    return g_instance.get();
}

void AnalyticsInitializer::OnCreated() {
    // The newer initializer replaces the older one (the older component goes, not its node).
    if (AnalyticsInitializer* older = g_instance.get(); older && older != this) older->Destroy();
    g_instance = this;
    node()->MarkSurvivesLoads();
    engine().analytics().Initialize();
}

}  // namespace gf
