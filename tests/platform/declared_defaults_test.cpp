#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/content/declared_defaults.h"
#include "platform/particles/particle_codecs.h"
#include "platform/reflect/read_context.h"
#include "platform/reflect/type_builder.h"
#include "scene_fixture.h"

namespace gf {

class DefaultsProbe final : public Component {
    GF_TYPE(DefaultsProbe)

public:
    static void Describe(TypeBuilder<DefaultsProbe>& t) {
        t.Field("reach", &DefaultsProbe::reach)
            .Field("shape", &DefaultsProbe::shape)
            .Field("fade", &DefaultsProbe::fade)
            .State("hits", &DefaultsProbe::hits);
    }
    DefaultsProbe() { shape.radius = 0.4f; }

    float reach = 2.5f;
    ParticleShape shape;
    Gradient fade = Gradient::TwoColor(Color(1, 0, 0, 1), Color(0, 0, 1, 0));
    int hits = 7;
};
GF_REGISTER(DefaultsProbe)

namespace {

using nlohmann::json;

TEST(DeclaredDefaults, HoldAFreshInstancesSettingsAndNameOnlyStructsAsPartial) {
    test::SceneFixture f;
    const json d = DeclaredDefaults(f.scene());
    const json& probe = d["types"]["DefaultsProbe"];
    EXPECT_EQ(probe["enabled"], true);
    EXPECT_FLOAT_EQ(probe["reach"].get<float>(), 2.5f);
    // The constructor's choice, not the member initialiser's.
    EXPECT_FLOAT_EQ(probe["shape"]["radius"].get<float>(), 0.4f);
    EXPECT_EQ(probe["fade"]["colors"].size(), 2u);
    EXPECT_FALSE(probe.contains("hits")) << "run-time state is never authored";
    // The shape keeps members a file leaves out; the gradient is read whole, so dropping one of
    // its members would change it.
    EXPECT_EQ(d["structs"]["DefaultsProbe"], json::array({"shape"}));

    EXPECT_EQ(d["node"]["active"], true);
    EXPECT_EQ(d["node"]["scale"], json::array({1.0, 1.0, 1.0}));
}

// What lets a generator leave a value out: for every registered type, a field written at its
// default reads back into a fresh instance as that same default.
TEST(DeclaredDefaults, EveryTypesDefaultsReadBackAsThemselves) {
    test::SceneFixture f;
    const json d = DeclaredDefaults(f.scene());
    ASSERT_GT(d["types"].size(), 1u);
    for (const TypeInfo* type : TypeRegistry::Get().All()) {
        if (!type->create || !d["types"].contains(type->name)) continue;
        const json& fields = d["types"][type->name];
        for (const FieldInfo& field : type->fields) {
            if (!field.setting || !field.read || !field.write) continue;
            SCOPED_TRACE(type->name + "." + field.name);
            auto fresh = type->create();
            ReadContext ctx(type->name);
            ctx.requestNode = [](const std::string&, const std::string&,
                                 const std::function<std::string(Node*)>&) {};
            ctx.loadAsset = [](std::string_view, std::string& error) -> Reflected* {
                error = "no assets here";
                return nullptr;
            };
            ASSERT_TRUE(fields.contains(field.name));
            EXPECT_TRUE(field.read(*fresh, fields[field.name], ctx));
            EXPECT_EQ(field.write(*fresh), fields[field.name]);
        }
    }
}

}  // namespace
}  // namespace gf
