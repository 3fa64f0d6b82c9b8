#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "host/engine/Bindings.h"
#include "host/engine/Input.h"

namespace {

using engine::Action;
using engine::Bindings;
using engine::Input;
using engine::Key;
using engine::PadButton;

// Which actions a press asks for on the next frame.
std::string ActionsOf(Input& in) {
    std::string seen;
    for (size_t a = 0; a < engine::kActionCount; ++a)
        if (in.ActionDown(static_cast<Action>(a)))
            seen += std::string(seen.empty() ? "" : ",") +
                    std::string(engine::ActionName(static_cast<Action>(a)));
    return seen;
}

struct PressCase {
    const char* name;
    std::optional<Key> key;  // else the pad button
    PadButton button;
    const char* actions;
};
void PrintTo(const PressCase& c, std::ostream* os) {
    *os << c.name;
}

class BoundPress : public ::testing::TestWithParam<PressCase> {};

// With Up on I, pause on Tab and confirm on the pad's X: each press asks for what the bindings
// say; the old keys ask for nothing; the arrows and Escape keep their meaning.
TEST_P(BoundPress, AsksForWhatTheBindingsSay) {
    const PressCase& c = GetParam();
    Bindings b;
    b.keys[static_cast<size_t>(Action::Up)] = Key::I;
    b.keys[static_cast<size_t>(Action::Pause)] = Key::Tab;
    b.pads[static_cast<size_t>(Action::Confirm)] = PadButton::X;
    ASSERT_TRUE(b.Valid());
    Input in;
    in.SetBindings(b);
    if (c.key)
        in.KeyPressed(*c.key);
    else
        in.PadButtonPressed(1, c.button);
    in.Latch();
    EXPECT_EQ(ActionsOf(in), c.actions);
}

INSTANTIATE_TEST_SUITE_P(Presses, BoundPress,
                         ::testing::Values(PressCase{"NewKey", Key::I, {}, "up"},
                                           PressCase{"OldKey", Key::W, {}, ""},
                                           PressCase{"Arrow", Key::ArrowUp, {}, "up"},
                                           PressCase{"OtherArrow", Key::ArrowLeft, {}, "left"},
                                           PressCase{"Escape", Key::Escape, {}, "back"},
                                           PressCase{"PauseKey", Key::Tab, {}, "pause"},
                                           PressCase{"OldPauseKey", Key::P, {}, ""},
                                           PressCase{"NewButton", {}, PadButton::X, "confirm"},
                                           PressCase{"OldButton", {}, PadButton::A, ""},
                                           PressCase{"Untouched", {}, PadButton::Start, "pause"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A set is valid only when every action has its own key and button and none takes a key the
// game keeps, or an arrow of another direction.
TEST(Bindings, ValidOnlyWhenEachActionHasItsOwn) {
    EXPECT_TRUE(Bindings{}.Valid());
    const auto with = [](Action a, Key k) {
        Bindings b;
        b.keys[static_cast<size_t>(a)] = k;
        return b;
    };
    EXPECT_FALSE(with(Action::Up, Key::S).Valid()) << "down's key";
    EXPECT_FALSE(with(Action::Confirm, Key::Space).Valid()) << "the trap's key";
    EXPECT_FALSE(with(Action::Left, Key::ArrowRight).Valid()) << "another direction's arrow";
    EXPECT_TRUE(with(Action::Left, Key::ArrowLeft).Valid()) << "its own arrow";
    Bindings pads;
    pads.pads[static_cast<size_t>(Action::Pause)] = PadButton::A;
    EXPECT_FALSE(pads.Valid()) << "confirm's button";
    for (size_t k = 0; k < static_cast<size_t>(Key::Count); ++k)
        EXPECT_EQ(engine::KeyNamed(engine::KeyName(static_cast<Key>(k))), static_cast<Key>(k));
}

// While the controls page waits, the next press is its alone: no key down, no action, not
// even Escape's back; the press after it is the game's again. A held key is no new press.
TEST(Capture, TakesTheNextPressAloneAndOnlyThatOne) {
    Input in;
    in.KeyPressed(Key::D);
    in.Latch();
    in.CaptureNextPress();
    in.KeyPressed(Key::D);  // still held: the same press
    in.Latch();
    EXPECT_FALSE(in.Captured().has_value());
    in.KeyPressed(Key::Escape);
    in.Latch();
    ASSERT_TRUE(in.Captured().has_value());
    EXPECT_TRUE(in.Captured()->isKey);
    EXPECT_EQ(in.Captured()->key, Key::Escape);
    EXPECT_FALSE(in.KeyDown(Key::Escape));
    EXPECT_EQ(ActionsOf(in), "");
    EXPECT_FALSE(in.capturing());
    in.Latch();
    EXPECT_FALSE(in.Captured().has_value()) << "told for one frame";

    in.CaptureNextPress();
    in.PadButtonPressed(2, PadButton::Start);
    in.Latch();
    ASSERT_TRUE(in.Captured().has_value());
    EXPECT_FALSE(in.Captured()->isKey);
    EXPECT_EQ(in.Captured()->button, PadButton::Start);
    EXPECT_EQ(ActionsOf(in), "");
    in.PadButtonReleased(2, PadButton::Start);
    in.PadButtonPressed(2, PadButton::Start);
    in.Latch();
    EXPECT_EQ(ActionsOf(in), "pause");
}

}  // namespace
