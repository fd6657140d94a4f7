// Curves and gradients: evaluation and reading them from content.
#include <gtest/gtest.h>

#include "platform/curves/curve_codecs.h"
#include "platform/tween/tween_system.h"
#include "scene_fixture.h"

namespace gf {
namespace {

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failed
// read the test is marked as failed but still goes on with the curve.
Curve ReadCurve(const char* json) {
    Curve c;
    ReadContext ctx("t.json");
    EXPECT_TRUE(Codec<Curve>::Read(Json::parse(json), c, ctx))
        << (ctx.errors().empty() ? "" : ctx.errors()[0]);
    return c;
}

TEST(Curves, HermiteThroughKeysWithTangents) {
    const Curve jump = ReadCurve(
        R"([{"time": 0, "value": 0, "out": 4}, {"time": 0.5, "value": 1, "in": 0, "out": 0},
                                     {"time": 1, "value": 0, "in": -4}])");
    // Halfway through the first segment the values average 0.5, and the out slope adds 0.125 * 0.5
    // * 4 = 0.25, giving 0.75. The second segment mirrors it. Times outside the keys hold the end
    // values.
    const std::pair<float, float> cases[] = {{-1.0f, 0.0f}, {0.0f, 0.0f},   {0.25f, 0.75f},
                                             {0.5f, 1.0f},  {0.75f, 0.75f}, {1.0f, 0.0f},
                                             {2.0f, 0.0f}};
    for (auto [t, v] : cases) EXPECT_NEAR(jump.Evaluate(t), v, 1e-5f) << "t " << t;
    EXPECT_NEAR(Curve::Linear(0, 2, 2, 6).Evaluate(0.5f), 3.0f, 1e-6f);
    // With flat ends the ease is 3t² - 2t³, which at 0.25 is 0.1875 - 0.03125 = 0.15625.
    EXPECT_NEAR(Curve::EaseInOut(0, 0, 1, 1).Evaluate(0.25f), 0.15625f, 1e-6f);
    EXPECT_EQ(Curve().Evaluate(0.3f), 0.0f);
}

TEST(Curves, BareKeysGetSmoothSlopes) {
    const Curve pulse = ReadCurve("[[0, 1], [0.5, 1.4], [1, 1]]");
    EXPECT_NEAR(pulse.Evaluate(0.5f), 1.4f, 1e-6f);
    EXPECT_FLOAT_EQ(pulse.keys()[1].inTangent, 0.0f) << "a peak between equal neighbours is flat";
    EXPECT_GT(pulse.Evaluate(0.25f), 1.0f);
    EXPECT_LT(pulse.Evaluate(0.25f), 1.4f);
    // The written form reads back as the same curve.
    Curve again;
    ReadContext ctx("t.json");
    ASSERT_TRUE(Codec<Curve>::Read(Codec<Curve>::Write(pulse), again, ctx));
    // Compared between keys, where the result depends on the slopes too, so tangents lost in
    // writing would show.
    EXPECT_FLOAT_EQ(again.Evaluate(0.3f), pulse.Evaluate(0.3f));
}

TEST(Curves, BadContentNamesThePath) {
    const std::pair<const char*, const char*> cases[] = {
        {"{}", "expected an array of curve keys"},
        {"[[0]]", "/0: expected [time, value]"},
        {R"([{"time": 0}])", "/0: missing \"value\""},
        {R"([{"time": 0, "value": 1, "slope": 2}])", "/0: unknown key \"slope\""},
    };
    for (auto [json, expected] : cases) {
        Curve c;
        ReadContext ctx("fx.json");
        EXPECT_FALSE(Codec<Curve>::Read(Json::parse(json), c, ctx)) << json;
        ASSERT_FALSE(ctx.errors().empty());
        // Searched as a substring, so the message may carry more text around it. The leading /0 is
        // the index of the faulty key in the array.
        EXPECT_NE(ctx.errors()[0].find(expected), std::string::npos) << ctx.errors()[0];
    }
}

TEST(Gradients, BlendColourAndAlphaKeys) {
    Gradient g;
    ReadContext ctx("shield.json");
    ASSERT_TRUE(Codec<Gradient>::Read(Json::parse(R"({
        "colors": [{"time": 0, "color": [0, 0.5, 1]}, {"time": 0.5, "color": [1, 1, 0]}, {"time": 1, "color": [1, 0, 0]}],
        "alphas": [{"time": 0, "alpha": 1}, {"time": 1, "alpha": 0.2}]})"),
                                      g, ctx));
    struct Case {
        float t;
        Color c;
    };
    // Colour and alpha keys have separate times and blend independently. At 0.25 the colour is
    // halfway to its second key, while alpha is a quarter of the way from 1 to 0.2, which is 0.8.
    const Case cases[] = {{-1.0f, {0, 0.5f, 1, 1}},
                          {0.25f, {0.5f, 0.75f, 0.5f, 0.8f}},
                          {0.5f, {1, 1, 0, 0.6f}},
                          {0.75f, {1, 0.5f, 0, 0.4f}},
                          {3.0f, {1, 0, 0, 0.2f}}};
    for (const Case& c : cases)
        EXPECT_NEAR(glm::distance(g.Evaluate(c.t), c.c), 0.0f, 1e-5f) << "t " << c.t;

    Gradient shortForm;
    ASSERT_TRUE(Codec<Gradient>::Read(
        Json::parse(R"([{"time": 0, "color": [1, 1, 1, 1]}, {"time": 1, "color": [0, 0, 0, 0]}])"),
        shortForm, ctx));
    // In the short form the fourth colour component supplies the alpha, so all four channels meet
    // at 0.5.
    EXPECT_NEAR(glm::distance(shortForm.Evaluate(0.5f), Color(0.5f)), 0.0f, 1e-6f);
    EXPECT_EQ(Gradient().Evaluate(0.5f), Color(1.0f)) << "no keys: opaque white";
    Gradient bad;
    EXPECT_FALSE(Codec<Gradient>::Read(Json::parse(R"({"colours": []})"), bad, ctx));
}

TEST(Curves, TweenEasedByACurve) {
    test::SceneFixture f;
    Node* n = f.Spawn("Knocked");
    const Curve drop = ReadCurve("[[0, 0], [0.5, 1], [1, 0]]");  // out and back
    TweenSystem::Of(f.engine()).Move(*n, {0, 4, 0}, 1.0f).SetCurve(&drop);
    f.Frames(30);
    EXPECT_NEAR(n->position().y, 4.0f, 1e-3f);
    f.Frames(30);
    // The curve's value scales the move, so the peak of 1 at half time puts the node at the full
    // 4. The curve ends on 0, so the finished tween must leave the node where it began instead of
    // snapping it to the target.
    EXPECT_NEAR(n->position().y, 0.0f, 1e-4f);
}

}  // namespace
}  // namespace gf
