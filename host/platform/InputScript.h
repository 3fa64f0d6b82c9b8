#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/engine/Input.h"
#include "host/engine/Math.h"

namespace platform {

// Scripted input for the headless runner and scenario tests. One event a line:
//
//   # comment
//   <frame> key W|A|S|D|Space|T|Escape|Enter     press (released on the next frame)
//   <frame> touch began|moved|ended|cancelled <x> <y>
//   <frame> tap <x> <y>                           down on <frame>, up on the next
//   <frame> swipe up|down|left|right [<pixels>]   a drag from the screen centre over 3 frames
//   <frame> pad A|B|Start|Up|Down|Left|Right     a gamepad button (released on the next frame)
//   <frame> pad added|removed                    the gamepad plugged in or pulled out
//   <frame> stick <x> <y>                         the gamepad's left stick, each in [-1, 1], y up
//
// Frames count from 1; positions are screen pixels with y up.
struct ScriptEvent {
    enum class Kind : uint8_t { Key, KeyUp, Touch, Pad, PadUp, PadAdded, PadRemoved, Stick };
    uint64_t frame = 0;
    Kind kind = Kind::Key;
    engine::Key key = engine::Key::W;
    engine::PadButton button = engine::PadButton::A;
    engine::TouchPhase phase = engine::TouchPhase::Began;
    engine::Vec2 position;
};

class InputScript {
  public:
    // Parses `text`; on the first bad line returns false and sets `error` to
    // "<source>:<line>: <what is wrong>".
    bool Parse(std::string_view text, std::string_view source, std::string& error);
    // Reads a regular file of at most kMaxFileBytes.
    bool LoadFile(const std::string& path, std::string& error);
    static constexpr std::size_t kMaxFileBytes = std::size_t{4} << 20;
    // The key a script names (W, A, S, D, Space, T, Escape, Enter, F11, F5, F3).
    static bool KeyNamed(std::string_view name, engine::Key& key);

    // Feeds every event due on `frame` to the input (call before the engine's frame).
    void Feed(uint64_t frame, engine::Input& input, int screenWidth, int screenHeight);
    size_t size() const { return events_.size(); }
    uint64_t lastFrame() const { return events_.empty() ? 0 : events_.back().frame; }
    const std::vector<ScriptEvent>& events() const { return events_; }

    void AddKey(uint64_t frame, engine::Key key);
    void AddSwipe(uint64_t frame, engine::Vec2 direction, float pixels, int screenWidth,
                  int screenHeight);

  private:
    // The press on its frame, the release on the next.
    void PressAndRelease(const ScriptEvent& press, ScriptEvent::Kind release);

    std::vector<ScriptEvent> events_;
    size_t next_ = 0;
    // Swipes name the screen centre; resolved when fed, so the script does not need the size.
    struct Pending {
        uint64_t frame;
        engine::Vec2 direction;
        float pixels;
    };
    std::vector<Pending> swipes_;
};

}  // namespace platform
