/*
 * Turns SDL's controller events into the engine's pad input, once SDL's controller support has
 * been started. A pad is held open in a list from its added event until its removed event, because
 * SDL reports buttons and sticks only for opened controllers. The instance id kept there is the
 * one the engine is given. Whatever is still open at the end is closed before the subsystem quits.
 */
#include "host/platform/sdl/Gamepads.h"

#include <SDL.h>

#include <algorithm>
#include <optional>
#include <string>

#include "host/engine/Log.h"

namespace platform {

namespace {

// Buttons with no engine counterpart, such as the guide button or the stick clicks, give nullopt,
// and the caller then passes nothing on.
std::optional<engine::PadButton> PadButtonFromSdl(int button) {
    using engine::PadButton;
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::B;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::Right;
        case SDL_CONTROLLER_BUTTON_X:
            return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadButton::Back;
        default:
            return std::nullopt;
    }
}

}  // namespace

// Pads are closed first because closing needs the subsystem still up. The quit then pairs with the
// one successful init in Start.
Gamepads::~Gamepads() {
    for (const Open& o : open_) SDL_GameControllerClose(o.controller);
    open_.clear();
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// A repeat call returns early, so SDL's count of subsystem inits rises once and the destructor's
// single quit matches it. After a failure started_ stays false, and the start may be tried again.
bool Gamepads::Start() {
    if (started_) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        engine::Log(std::string("Gamepads: none can be used (") + SDL_GetError() + ")");
        return false;
    }
    // Pads already plugged in arrive as added events too.
    started_ = true;
    return true;
}

float Gamepads::AxisValue(int raw, bool vertical) {
    // SDL's range is lopsided: -32768 / 32767 is about -1.00003, which the clamp brings back to
    // -1.
    const float v = std::clamp(static_cast<float>(raw) / 32767.f, -1.f, 1.f);
    // SDL counts down as positive, so a stick pulled fully down, raw 32767, becomes -1.
    return vertical ? -v : v;
}

bool Gamepads::HandleEvent(const SDL_Event& e, engine::Input& input) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // For an added event `which` is a device index, while the later events carry the
            // instance id, so the id has to be read from the opened pad.
            SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
            if (pad == nullptr) {
                engine::Log(std::string("Gamepads: a pad could not be opened (") + SDL_GetError() +
                            ")");
                return true;
            }
            const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            // The pads found at start-up can be announced twice.
            const bool known =
                std::any_of(open_.begin(), open_.end(), [id](const Open& o) { return o.id == id; });
            if (known) {
                // SDL counts opens of the same pad, so this gives back the second open and leaves
                // the pointer in the list valid.
                SDL_GameControllerClose(pad);
                return true;
            }
            open_.push_back({id, pad});
            const char* name = SDL_GameControllerName(pad);
            engine::Log(std::string("Gamepad connected: ") + (name ? name : "unnamed pad"));
            input.PadAdded(id);
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            const int id = e.cdevice.which;
            auto it = std::find_if(open_.begin(), open_.end(),
                                   [id](const Open& o) { return o.id == id; });
            if (it != open_.end()) {
                SDL_GameControllerClose(it->controller);
                open_.erase(it);
                engine::Log("Gamepad disconnected");
            }
            // Sent even when the id is not in the list.
            input.PadRemoved(id);
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (auto button = PadButtonFromSdl(e.cbutton.button)) {
                if (e.type == SDL_CONTROLLERBUTTONDOWN)
                    input.PadButtonPressed(e.cbutton.which, *button);
                else
                    input.PadButtonReleased(e.cbutton.which, *button);
            }
            return true;
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                input.PadAxisMoved(e.caxis.which, engine::PadAxis::LeftX,
                                   AxisValue(e.caxis.value, false));
            else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                input.PadAxisMoved(e.caxis.which, engine::PadAxis::LeftY,
                                   AxisValue(e.caxis.value, true));
            // The triggers and the right stick end here too: taken, but not passed on.
            return true;
        default:
            return false;
    }
}

}  // namespace platform
