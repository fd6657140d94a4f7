// The bot's finger on a real screen: its drags move the floating joystick as a thumb's do, its
// taps press the button on top (and only that), and a tap while steering never lifts at full
// deflection, which would be the hero's dash; a dash lifts at full deflection on purpose.
#include <gtest/gtest.h>

#include <cmath>

#include "app/autoplay_bot.h"
#include "app/autoplay_perception.h"
#include "app/autoplay_taps.h"
#include "platform/input/input_system.h"
#include "platform/widgets/button.h"
#include "platform/widgets/joystick.h"
#include "platform/widgets/widget_system.h"
#include "scene_fixture.h"
#include "ui/ui_upgrade_element.h"

namespace gf::autoplay {
namespace {

class BotFinger : public ::testing::Test {
protected:
    BotFinger() {
        f.engine().SetScreenSize(Vec2(540, 960));
        input = &f.engine().GetSystem<InputSystem>()->state();
        joystick = Make<Joystick>("Joystick", {0, 0.5f}, {1, 1}, {0, 0});
        play = Make<Button>("Play", {0.5f, 0.25f}, {0.5f, 0.25f}, {300, 200});
        play->label = "PLAY";
        play->onClick.AddListener([this] { ++clicks; });
        f.Frames(1);  // laid out
    }

    template <class T>
    T* Make(const char* name, Vec2 aMin, Vec2 aMax, Vec2 size) {
        auto* w = f.Spawn(name)->AddComponent<T>();
        w->anchorMin = aMin;
        w->anchorMax = aMax;
        w->size = size;
        return w;
    }

    /// Runs frames while the thumb has something queued; the largest deflection the joystick
    /// had in a frame just before it was let go.
    float RunQueued() {
        float atLift = 0.0f;
        for (int i = 0; i < 20 && thumb.busy(); ++i) {
            const bool held = joystick->held();
            const float deflection = glm::length(joystick->axes());
            thumb.Advance(*input);
            f.Frames(1);
            if (held && !joystick->held()) atLift = std::max(atLift, deflection);
        }
        return atLift;
    }

    test::SceneFixture f;
    InputState* input = nullptr;
    Joystick* joystick = nullptr;
    Button* play = nullptr;
    Thumb thumb;
    int clicks = 0;
};

TEST_F(BotFinger, SteersTheJoystickTheWayTheHeadingPoints) {
    const Vec2 rest = joystick->restPixel();
    const float reach = joystick->radiusPixels();
    thumb.Steer(*input, rest, reach, Vec2(1.0f, 0.0f));  // the first push puts the thumb down
    f.Frames(1);
    ASSERT_TRUE(joystick->held());
    // East, then north (the world's +z is up the screen), each at full deflection.
    for (const Vec2 heading : {Vec2(1.0f, 0.0f), Vec2(0.0f, 1.0f), Vec2(-0.6f, -0.8f)}) {
        thumb.Steer(*input, rest, reach, heading);
        f.Frames(1);
        EXPECT_NEAR(joystick->Horizontal(), heading.x, 1e-3f);
        EXPECT_NEAR(joystick->Vertical(), heading.y, 1e-3f);
    }
    thumb.Steer(*input, rest, reach, std::nullopt);  // no heading: back to the centre, held
    f.Frames(1);
    EXPECT_TRUE(joystick->held());
    EXPECT_NEAR(glm::length(joystick->axes()), 0.0f, 1e-3f);
    EXPECT_EQ(clicks, 0);
}

TEST_F(BotFinger, ATapWhileSteeringCentresTheStickFirstAndPressesTheButton) {
    const Vec2 rest = joystick->restPixel();
    thumb.Steer(*input, rest, joystick->radiusPixels(), Vec2(0.0f, 1.0f));
    f.Frames(1);
    thumb.Steer(*input, rest, joystick->radiusPixels(), Vec2(0.0f, 1.0f));
    f.Frames(1);
    ASSERT_NEAR(joystick->Vertical(), 1.0f, 1e-3f);

    ASSERT_TRUE(thumb.Tap(play->rect().centre()));
    EXPECT_FALSE(thumb.Tap(play->rect().centre()));  // one finger: busy until this one is done
    EXPECT_LT(RunQueued(), 0.1f);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(joystick->held());
}

TEST_F(BotFinger, ADashLetsGoAtFullDeflection) {
    const Vec2 rest = joystick->restPixel();
    const float reach = joystick->radiusPixels();
    EXPECT_FALSE(thumb.Dash(Vec2(1.0f, 0.0f), reach));  // no thumb on the stick: nothing to flick
    thumb.Steer(*input, rest, reach, std::nullopt);
    f.Frames(1);
    ASSERT_TRUE(thumb.Dash(Vec2(0.0f, -1.0f), reach));
    EXPECT_NEAR(RunQueued(), 1.0f, 1e-3f);
    EXPECT_FALSE(joystick->held());
}

TEST_F(BotFinger, TheEyesSeeOnlyTheButtonsATapWouldReach) {
    Eyes eyes;
    Sight sight = eyes.Look(f.engine(), 0.0);
    const VisibleButton* seen = FindButton(sight, "PLAY");
    ASSERT_NE(seen, nullptr);
    EXPECT_TRUE(play->rect().Contains(seen->centre));
    ASSERT_TRUE(sight.joystickRest.has_value());
    EXPECT_EQ(*sight.joystickRest, joystick->restPixel());

    // Covered by a panel's button drawn over it, it is not there to tap; nor when it cannot be
    // pressed, nor when it is off the screen.
    Button* cover = Make<Button>("Cover", {0.5f, 0.25f}, {0.5f, 0.25f}, {400, 300});
    cover->label = "CLOSE";
    f.Frames(1);
    sight = eyes.Look(f.engine(), 0.1);
    EXPECT_EQ(FindButton(sight, "PLAY"), nullptr);
    EXPECT_NE(FindButton(sight, "CLOSE"), nullptr);
    cover->node()->SetActive(false);
    play->interactable = false;
    f.Frames(1);
    EXPECT_EQ(FindButton(eyes.Look(f.engine(), 0.2), "PLAY"), nullptr);
    play->interactable = true;
    play->anchorMin = play->anchorMax = Vec2(0.5f, -1.0f);
    f.Frames(1);
    EXPECT_EQ(FindButton(eyes.Look(f.engine(), 0.3), "PLAY"), nullptr);
}

// The upgrade choice as the HUD will show it: three cards under "UpgradePanel". The bot reads
// the upgrade off each card's face and taps the one it prefers, or the leftmost when it prefers
// none of them, through its finger like any other button.
TEST_F(BotFinger, TakesTheCardItPrefersWithATap) {
    struct Case {
        std::vector<UpgradeID> preference;
        int tapped;  // card index
    };
    const UpgradeID faces[] = {UpgradeID::Slam, UpgradeID::Health, UpgradeID::Damage};
    // Card 0 sits rightmost, card 2 leftmost.
    for (const Case& c : std::vector<Case>{{{UpgradeID::Health, UpgradeID::Damage}, 1},
                                           {{UpgradeID::Wolf, UpgradeID::Slam}, 0},
                                           {{UpgradeID::Wolf}, 2}}) {
        test::SceneFixture g;
        g.engine().SetScreenSize(Vec2(540, 960));
        Node* panel = g.Spawn("UpgradePanel");
        int taps[3] = {0, 0, 0};
        for (int i = 0; i < 3; ++i) {
            Node* card = g.Spawn("Card" + std::to_string(i), panel);
            auto* button = card->AddComponent<Button>();
            // Listed right to left in the tree: the leftmost is found by where it sits.
            button->anchorMin = button->anchorMax = Vec2(0.8f - 0.3f * static_cast<float>(i), 0.4f);
            button->size = Vec2(280, 400);
            // The choice closes on a tap, as the HUD's does.
            button->onClick.AddListener([&taps, i, panel] {
                ++taps[i];
                panel->SetActive(false);
            });
            auto* element = card->AddComponent<UI_UpgradeElement>();
            element->selectBtn = button;
            element->assignedUpgradeId = faces[i];
        }
        BotSettings settings;
        settings.cardPreference = c.preference;
        Bot bot(settings);
        for (int frame = 0; frame < 12; ++frame) {
            bot.Act(g.engine());
            g.Frames(1);
        }
        for (int i = 0; i < 3; ++i) EXPECT_EQ(taps[i], i == c.tapped ? 1 : 0) << "card " << i;
        ASSERT_EQ(bot.tally().cards.size(), 1u);
        EXPECT_EQ(bot.tally().levelUps, 1);
    }
}

}  // namespace
}  // namespace gf::autoplay
