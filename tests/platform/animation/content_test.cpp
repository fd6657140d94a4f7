// The moving parts as content authors them: one template with an animated model, an arm IK, a
// particle effect, a node trail and a spline path, built by the content loader.
#include <gtest/gtest.h>

#include "anim_test_support.h"
#include "platform/animation/arm_ik.h"
#include "platform/content/content_loader.h"
#include "platform/particles/particle_system.h"
#include "platform/particles/trail_renderer.h"
#include "platform/resources/resources.h"
#include "platform/spline/spline_path.h"

namespace gf {
namespace {

// The names in here are what the tests look up. ArmIK finds its joints by paths relative to the
// lever node. Elbow and Hand each sit 1 unit along z from their parent, so the arm reaches 2
// units, while Goal lies sqrt(0.64 + 0.36 + 0.81), about 1.35, from the shoulder. Moving Goal
// beyond 2 would make the hand check fail.
const char* kTemplate = R"({
  "name": "Lever",
  "components": [
    {"type": "EventProbe"},
    {"type": "Animator", "controller": "samples/lever", "speed": 1.0},
    {"type": "ArmIK", "upperArm": "Arm", "forearm": "Arm/Elbow", "hand": "Arm/Elbow/Hand",
     "target": "Goal", "ikActive": true},
    {"type": "ParticleSystem",
     "main": {"duration": 1, "looping": false, "startLifetime": [0.5, 1], "startSpeed": 3, "playOnAwake": true},
     "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 12}]},
     "shape": {"shape": "Sphere", "radius": 0.2},
     "colorOverLifetime": {"enabled": true, "color": [{"time": 0, "color": [1, 1, 1, 1]}, {"time": 1, "color": [1, 0, 0, 0]}]}},
    {"type": "TrailRenderer", "time": 0.5, "colorGradient": {"colors": [{"time": 0, "color": [0, 1, 1]}]}},
    {"type": "SplinePath", "closed": true,
     "points": [{"position": [0, 0, 0]}, {"position": [4, 0, 0]}, {"position": [4, 0, 4]}, {"position": [0, 0, 4]}]}
  ],
  "children": [
    {"name": "Handle", "children": [{"name": "Knob"}]},
    {"name": "Arm", "children": [{"name": "Elbow", "position": [0, 0, 1], "rotation": [-30, 0, 0],
                                  "children": [{"name": "Hand", "position": [0, 0, 1]}]}]},
    {"name": "Goal", "position": [0.8, 0.6, 0.9]}
  ]
})";

TEST(Content, MovingPartsBuildFromATemplate) {
    test::SceneFixture f;
    Template t{"test/lever", "templates/test/lever.json", nlohmann::json::parse(kTemplate)};
    std::vector<std::string> errors;
    Node* lever = f.engine().content().Instantiate(f.scene(), t, nullptr, errors);
    // Stops the test on failure, since the code below dereferences the node. The message guards
    // against an empty error list before reading its first entry.
    ASSERT_NE(lever, nullptr) << (errors.empty() ? "" : errors[0]);

    auto* anim = lever->GetComponent<Animator>();
    ASSERT_TRUE(anim->controller());
    auto* fx = lever->GetComponent<ParticleSystem>();
    EXPECT_EQ(fx->main.startLifetime.min, 0.5f);
    EXPECT_EQ(lever->GetComponent<SplinePath>()->points().size(), 4u);
    // The burst and the IK solve both need a frame to run. After 1/60 s no particle has reached
    // the shortest lifetime of 0.5 s, so the full 12 are still counted.
    f.Frames(1);
    EXPECT_EQ(fx->particleCount(), 12u) << "played on awake, burst at 0";
    Node* goal = lever->FindRelative("Goal");
    // World positions are compared, so this holds only when the solved rotations have passed down
    // through Arm and Elbow to Hand.
    EXPECT_NEAR(glm::distance(lever->FindRelative("Arm/Elbow/Hand")->position(), goal->position()),
                0.0f, 1e-3f);
    anim->SetTrigger("Pull");
    // Long enough for the controller to pass through its swing and come to rest in Down, firing
    // the clip's event once on the way.
    f.Simulate(0.6f);
    EXPECT_TRUE(anim->IsInState("Down"));
    EXPECT_EQ(lever->GetComponent<EventProbe>()->hits.size(), 1u);
    EXPECT_FALSE(lever->GetComponent<TrailRenderer>()->points().empty());
}

TEST(Content, BadSettingsRefuseTheTemplateNamingTheField) {
    struct Case {
        const char* component;
        const char* expected;
    };
    // The first three expect a JSON path plus the start of a message. The last one looks only for
    // the node name that could not be found.
    const Case cases[] = {
        {R"({"type": "ParticleSystem", "main": {"lifetime": 2}})",
         "/components/0/main/lifetime: unknown key"},
        {R"({"type": "ParticleSystem", "shape": {"shape": "Torus"}})",
         "/components/0/shape/shape: no member named"},
        {R"({"type": "TrailRenderer", "colorGradient": 3})",
         "/components/0/colorGradient: expected a gradient"},
        {R"({"type": "ArmIK", "hand": "Nowhere"})", "Nowhere"},
    };
    for (const Case& c : cases) {
        test::SceneFixture f;
        // The inner braces make a one-element array, which is why the expected paths start with
        // /components/0.
        nlohmann::json root = {{"name", "Bad"},
                               {"components", {nlohmann::json::parse(c.component)}}};
        Template t{"test/bad", "templates/test/bad.json", root};
        std::vector<std::string> errors;
        EXPECT_EQ(f.engine().content().Instantiate(f.scene(), t, nullptr, errors), nullptr)
            << c.component;
        // Guards the errors[0] read on the next line.
        ASSERT_FALSE(errors.empty()) << c.component;
        EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
    }
}

}  // namespace
}  // namespace gf
