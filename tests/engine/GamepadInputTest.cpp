#include <gtest/gtest.h>

#include <string>

#include "host/engine/Input.h"

namespace {

using engine::Action;
using engine::Input;
using engine::PadAxis;
using engine::PadButton;

bool OnlyThisAction(const Input& in, Action expected) {
    for (int a = 0; a < static_cast<int>(Action::Count); ++a)
        if (in.ActionDown(static_cast<Action>(a)) != (static_cast<Action>(a) == expected))
            return false;
    return true;
}

struct ButtonCase {
    PadButton button;
    Action action;
};

class PadButtonAction : public ::testing::TestWithParam<ButtonCase> {};

// Each button is its action on the frame it goes down, once, however long it is held.
TEST_P(PadButtonAction, GoesDownOncePerPress) {
    Input in;
    in.PadButtonPressed(7, GetParam().button);
    in.Latch();
    EXPECT_TRUE(OnlyThisAction(in, GetParam().action));
    EXPECT_TRUE(in.Steering());
    in.PadButtonPressed(7, GetParam().button);  // still held: no second press
    in.Latch();
    EXPECT_FALSE(in.ActionDown(GetParam().action));
    in.PadButtonReleased(7, GetParam().button);
    in.PadButtonPressed(7, GetParam().button);
    in.Latch();
    EXPECT_TRUE(in.ActionDown(GetParam().action));
}

INSTANTIATE_TEST_SUITE_P(Buttons, PadButtonAction,
                         ::testing::Values(ButtonCase{PadButton::A, Action::Confirm},
                                           ButtonCase{PadButton::B, Action::Back},
                                           ButtonCase{PadButton::Start, Action::Pause},
                                           ButtonCase{PadButton::Up, Action::Up},
                                           ButtonCase{PadButton::Down, Action::Down},
                                           ButtonCase{PadButton::Left, Action::Left},
                                           ButtonCase{PadButton::Right, Action::Right}),
                         [](const auto& info) {
                             return std::to_string(static_cast<int>(info.param.button));
                         });

struct StickCase {
    const char* name;
    float x, y;
    bool hops;
    Action action;
};

class StickPush : public ::testing::TestWithParam<StickCase> {};

// A push past the dead zone is a hop along its main axis; inside it, nothing.
TEST_P(StickPush, HopsAlongTheMainAxis) {
    const StickCase& c = GetParam();
    Input in;
    in.PadAxisMoved(1, PadAxis::LeftX, c.x);
    in.PadAxisMoved(1, PadAxis::LeftY, c.y);
    in.Latch();
    if (c.hops)
        EXPECT_TRUE(OnlyThisAction(in, c.action));
    else
        for (Action a : {Action::Up, Action::Down, Action::Left, Action::Right})
            EXPECT_FALSE(in.ActionDown(a));
}

INSTANTIATE_TEST_SUITE_P(
    Pushes, StickPush,
    ::testing::Values(StickCase{"Right", 0.9f, 0.1f, true, Action::Right},
                      StickCase{"Left", -1.f, 0.f, true, Action::Left},
                      StickCase{"Up", 0.2f, 0.8f, true, Action::Up},
                      StickCase{"Down", -0.3f, -0.7f, true, Action::Down},
                      StickCase{"DiagonalTakesTheLargerAxis", 0.45f, -0.7f, true, Action::Down},
                      StickCase{"RestingThumb", 0.2f, -0.15f, false, Action::Up},
                      StickCase{"JustInsideTheDeadZone", 0.5f, 0.5f, false, Action::Up},
                      StickCase{"BeyondTheRangeIsTheEdge", 4.f, 0.f, true, Action::Right}),
    [](const auto& info) { return std::string(info.param.name); });

// A held stick is one hop; wobbling near the edge is still that hop; only coming back to the
// middle lets the next push hop again.
TEST(StickHysteresis, OneHopPerPush) {
    Input in;
    int hops = 0;
    auto feed = [&](float x) {
        in.PadAxisMoved(2, PadAxis::LeftX, x);
        in.Latch();
        if (in.ActionDown(Action::Right)) ++hops;
    };
    for (float x : {0.1f, 0.6f, 0.9f, 1.f, 0.45f, 0.9f, 0.35f, 0.8f}) feed(x);
    EXPECT_EQ(hops, 1) << "held, wobbling above the release point";
    for (float x : {0.2f, 0.7f}) feed(x);
    EXPECT_EQ(hops, 2) << "back to the middle, then pushed again";
    // Swinging round to another side without passing the middle is the same push.
    in.PadAxisMoved(2, PadAxis::LeftY, -0.9f);
    in.PadAxisMoved(2, PadAxis::LeftX, 0.f);
    in.Latch();
    EXPECT_FALSE(in.ActionDown(Action::Down));
}

// Plugged in, pulled out: seen on the next frame only, and a pull-out of a pad nobody knew of
// is no news. Two pads keep their own sticks.
TEST(PadHotPlug, AddedAndRemovedAreSeenForOneFrame) {
    Input in;
    in.PadAdded(3);
    in.PadAdded(4);
    in.Latch();
    EXPECT_TRUE(in.PadAddedThisFrame());
    EXPECT_EQ(in.padCount(), 2);
    in.Latch();
    EXPECT_FALSE(in.PadAddedThisFrame());

    in.PadAxisMoved(3, PadAxis::LeftX, 1.f);
    in.Latch();
    EXPECT_TRUE(in.ActionDown(Action::Right));
    in.PadAxisMoved(4, PadAxis::LeftX, 1.f);  // the other pad's own push
    in.Latch();
    EXPECT_TRUE(in.ActionDown(Action::Right));

    in.PadRemoved(9);
    in.Latch();
    EXPECT_FALSE(in.PadRemovedThisFrame());
    in.PadRemoved(3);
    in.Latch();
    EXPECT_TRUE(in.PadRemovedThisFrame());
    EXPECT_EQ(in.padCount(), 1);
    in.Latch();
    EXPECT_FALSE(in.PadRemovedThisFrame());
}

// The keyboard speaks the same actions; a touch ends the steering, and an overlay that takes
// the keys takes the actions too.
TEST(KeyActions, KeysAreActionsAndDropsReachThem) {
    Input in;
    in.KeyPressed(engine::Key::Escape);
    in.KeyPressed(engine::Key::W);
    in.Latch();
    EXPECT_TRUE(in.ActionDown(Action::Back));
    EXPECT_TRUE(in.ActionDown(Action::Up));
    in.DropKeysThisFrame();
    EXPECT_FALSE(in.ActionDown(Action::Back));
    EXPECT_FALSE(in.Steering()) << "keys alone show no ring";
    in.SteeringWithKeys();
    in.PointerDown({10.f, 10.f});
    in.Latch();
    EXPECT_FALSE(in.Steering());
}

}  // namespace
