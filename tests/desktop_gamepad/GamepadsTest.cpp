/*
 * Feeds SDL controller events to platform::Gamepads and reads the outcome from engine::Input. Two
 * parameterised suites send one hand-built button or axis event per case; two plain tests cover an
 * event that is no controller's and a pad that comes and goes. Where actions are read, the events
 * are handed over first and Latch is called before the question.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "host/engine/Input.h"
#include "host/platform/sdl/Gamepads.h"

// The desktop backend's pads without a window: SDL's controller events as SDL would send them,
// through the same handler the window uses, into the engine's actions.
namespace {

using engine::Action;

// The state is derived from the type, so a press cannot carry a released state. The rest of the
// event stays zero.
SDL_Event Button(Uint32 type, int pad, Uint8 button) {
    SDL_Event e{};
    e.type = type;
    // In button and axis events SDL's which is a joystick instance id, not a device index.
    e.cbutton.which = pad;
    e.cbutton.button = button;
    e.cbutton.state = type == SDL_CONTROLLERBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

SDL_Event Axis(int pad, Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

// With mapped false the action is only a filler: the test's && stops before comparing it.
struct SdlButtonCase {
    const char* name;
    Uint8 button;
    bool mapped;
    Action action;
};

class SdlPadButton : public ::testing::TestWithParam<SdlButtonCase> {};

TEST_P(SdlPadButton, IsItsAction) {
    platform::Gamepads pads;
    engine::Input in;
    EXPECT_TRUE(pads.HandleEvent(Button(SDL_CONTROLLERBUTTONDOWN, 0, GetParam().button), in));
    in.Latch();
    // Walks the whole enum and not just the expected action, so a button that also sets off a
    // second one fails. For X, mapped is false and every action must be up.
    for (int a = 0; a < static_cast<int>(Action::Count); ++a) {
        const bool expected = GetParam().mapped && static_cast<Action>(a) == GetParam().action;
        EXPECT_EQ(in.ActionDown(static_cast<Action>(a)), expected) << "action " << a;
    }
    // The release has to be claimed too, even for a button without an action.
    EXPECT_TRUE(pads.HandleEvent(Button(SDL_CONTROLLERBUTTONUP, 0, GetParam().button), in));
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, SdlPadButton,
    ::testing::Values(
        SdlButtonCase{"A", SDL_CONTROLLER_BUTTON_A, true, Action::Confirm},
        SdlButtonCase{"B", SDL_CONTROLLER_BUTTON_B, true, Action::Back},
        SdlButtonCase{"Start", SDL_CONTROLLER_BUTTON_START, true, Action::Pause},
        SdlButtonCase{"DpadUp", SDL_CONTROLLER_BUTTON_DPAD_UP, true, Action::Up},
        SdlButtonCase{"DpadDown", SDL_CONTROLLER_BUTTON_DPAD_DOWN, true, Action::Down},
        SdlButtonCase{"DpadLeft", SDL_CONTROLLER_BUTTON_DPAD_LEFT, true, Action::Left},
        SdlButtonCase{"DpadRight", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true, Action::Right},
        SdlButtonCase{"XDoesNothing", SDL_CONTROLLER_BUTTON_X, false, Action::Up},
        SdlButtonCase{"ShoulderDoesNothing", SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false,
                      Action::Up}),
    [](const auto& info) { return std::string(info.param.name); });

// The value is SDL's raw reading, from -32768 to 32767. With hops false the action is not
// compared.
struct SdlAxisCase {
    const char* name;
    Uint8 axis;
    Sint16 value;
    bool hops;
    Action action;
};

class SdlPadAxis : public ::testing::TestWithParam<SdlAxisCase> {};

// SDL's y grows downwards; the engine's up is up.
TEST_P(SdlPadAxis, PushesPastTheDeadZoneHop) {
    platform::Gamepads pads;
    engine::Input in;
    pads.HandleEvent(Axis(0, GetParam().axis, GetParam().value), in);
    in.Latch();
    for (Action a : {Action::Up, Action::Down, Action::Left, Action::Right})
        EXPECT_EQ(in.ActionDown(a), GetParam().hops && a == GetParam().action);
}

// 25000 is about 76 % of the range and must count as a push; 8000, about 24 %, must not. The last
// two cases push an axis outside the left stick to its end and expect none of the four directions.
INSTANTIATE_TEST_SUITE_P(
    Sticks, SdlPadAxis,
    ::testing::Values(
        SdlAxisCase{"PushedUp", SDL_CONTROLLER_AXIS_LEFTY, -30000, true, Action::Up},
        SdlAxisCase{"PushedDown", SDL_CONTROLLER_AXIS_LEFTY, 32767, true, Action::Down},
        SdlAxisCase{"PushedLeft", SDL_CONTROLLER_AXIS_LEFTX, -32768, true, Action::Left},
        SdlAxisCase{"PushedRight", SDL_CONTROLLER_AXIS_LEFTX, 25000, true, Action::Right},
        SdlAxisCase{"DeadZone", SDL_CONTROLLER_AXIS_LEFTX, 8000, false, Action::Up},
        SdlAxisCase{"RightStickIsNotAHop", SDL_CONTROLLER_AXIS_RIGHTX, 32767, false, Action::Up},
        SdlAxisCase{"TriggerIsNotAHop", SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, false, Action::Up}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SdlPads, OtherEventsAreNotThePads) {
    platform::Gamepads pads;
    engine::Input in;
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    EXPECT_FALSE(pads.HandleEvent(e, in));
}

// A pad plugged in and pulled out, as SDL reports a real one: SDL's virtual controller stands
// in for the hardware.
TEST(SdlPads, HotPlug) {
    platform::Gamepads pads;
    if (!pads.Start()) GTEST_SKIP() << "no controller support in this SDL: " << SDL_GetError();
    engine::Input in;
    // One frame's worth of input: SDL looks at the devices and queues events, the queue is emptied
    // into the handler, then Latch makes the result readable. Latching earlier would leave these
    // events out of the answers below.
    auto pump = [&] {
        SDL_GameControllerUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) pads.HandleEvent(e, in);
        in.Latch();
    };
    // Takes in pads already connected to the machine, so the counts below are compared with that
    // number and not with zero.
    pump();
    const int before = pads.openCount();
    SDL_VirtualJoystickDesc desc{};
    // SDL turns down a description whose version does not match its own.
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) GTEST_SKIP() << "no virtual controller: " << SDL_GetError();
    pump();
    EXPECT_TRUE(in.PadAddedThisFrame());
    ASSERT_EQ(pads.openCount(), before + 1);

    // Attaching gave a device index, but joysticks are looked up by instance id, hence the
    // conversion. SDL finds only opened joysticks this way, so a result also shows that handling
    // the added event opened the pad.
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(stick, nullptr);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    pump();
    EXPECT_TRUE(in.ActionDown(Action::Confirm));

    SDL_JoystickDetachVirtual(index);
    pump();
    EXPECT_TRUE(in.PadRemovedThisFrame());
    EXPECT_EQ(pads.openCount(), before);
}

}  // namespace
