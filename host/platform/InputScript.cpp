/*
 * Turns a text script of timed input into calls on engine::Input, one frame at a time. Parse reads
 * the lines into a list of events sorted by frame, where a key, a pad button or a tap becomes two
 * events, down and up. Swipes wait in a list of their own, because their positions depend on the
 * screen size, which arrives only with Feed; its next call turns them into touch events. Feed
 * walks the sorted list with a cursor that moves forward, so frames are to be fed in rising order.
 * Keys and swipes can also be inserted from code, at places that keep the list sorted.
 */
#include "host/platform/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "host/platform/ShownText.h"
#include "host/storage/AtomicFile.h"

namespace platform {
namespace {

// The match is exact and case-sensitive, so "w" is refused. On failure `k` keeps its old value.
bool ParseKey(std::string_view s, engine::Key& k) {
    struct Name {
        std::string_view name;
        engine::Key key;
    };
    static constexpr Name names[] = {
        {"W", engine::Key::W},           {"A", engine::Key::A},         {"S", engine::Key::S},
        {"D", engine::Key::D},           {"Space", engine::Key::Space}, {"T", engine::Key::T},
        {"Escape", engine::Key::Escape}, {"Enter", engine::Key::Enter}, {"F11", engine::Key::F11},
        {"F5", engine::Key::F5},         {"F3", engine::Key::F3},
    };
    for (const Name& n : names) {
        if (n.name == s) {
            k = n.key;
            return true;
        }
    }
    return false;
}

bool ParsePadButton(std::string_view s, engine::PadButton& b) {
    struct Name {
        std::string_view name;
        engine::PadButton button;
    };
    static constexpr Name names[] = {
        {"A", engine::PadButton::A},         {"B", engine::PadButton::B},
        {"Start", engine::PadButton::Start}, {"Up", engine::PadButton::Up},
        {"Down", engine::PadButton::Down},   {"Left", engine::PadButton::Left},
        {"Right", engine::PadButton::Right},
    };
    for (const Name& n : names) {
        if (n.name == s) {
            b = n.button;
            return true;
        }
    }
    return false;
}

bool ParsePhase(std::string_view s, engine::TouchPhase& p) {
    if (s == "began")
        p = engine::TouchPhase::Began;
    else if (s == "moved")
        p = engine::TouchPhase::Moved;
    else if (s == "ended")
        p = engine::TouchPhase::Ended;
    else if (s == "cancelled")
        p = engine::TouchPhase::Cancelled;
    else
        return false;
    return true;
}

// Takes a std::string because strtof needs the terminating NUL. The whole word must be consumed,
// so "12px" fails, and the finite test refuses "inf", "nan" and numbers too large for a float. `v`
// may be overwritten even when the result is false.
bool ParseFloat(const std::string& s, float& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    v = std::strtof(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(v);
}

// from_chars takes no sign for an unsigned type and reports overflow through `ec`, so "-1" and a
// number beyond 64 bits both fail. The end check refuses "12x", and 0 is refused because frames
// count from 1.
bool ParseFrame(const std::string& s, uint64_t& f) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), f);
    return ec == std::errc() && p == s.data() + s.size() && f >= 1;
}

// The one pad a script plays with.
constexpr int kScriptPad = 0;

}  // namespace

bool InputScript::KeyNamed(std::string_view name, engine::Key& key) {
    return ParseKey(name, key);
}

// Appends at the end without regard to order: a press on frame 10 adds events for 10 and 11 even
// if later lines name smaller frames. Parse sorts once the whole text is read.
void InputScript::PressAndRelease(const ScriptEvent& press, ScriptEvent::Kind release) {
    events_.push_back(press);
    ScriptEvent up = press;
    up.kind = release;
    up.frame = press.frame + 1;
    events_.push_back(up);
}

bool InputScript::Parse(std::string_view text, std::string_view source, std::string& error) {
    events_.clear();
    swipes_.clear();
    next_ = 0;
    std::istringstream in{std::string(text)};
    std::string line;
    int lineNo = 0;
    // Drops what was collected so far, so a failed parse leaves an empty script and not half of
    // one. It returns false so that callers can report and leave in one statement; `lineNo` is
    // captured by reference and names the line being read.
    auto fail = [&](const std::string& what) {
        error = std::string(source) + ":" + std::to_string(lineNo) + ": " + what;
        events_.clear();
        swipes_.clear();
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        // A '#' starts a comment anywhere in the line. What is left may hold no words at all, and
        // such a line is skipped but still counted for messages.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;
        ScriptEvent e;
        if (!ParseFrame(w[0], e.frame))
            return fail("\"" + Shown(w[0]) + "\" is not a frame number (1 or more)");
        if (w.size() < 2) return fail("an event is missing after the frame number");
        const std::string& kind = w[1];
        if (kind == "key") {
            // The word count is tested first, which guards the read of w[2]. `e.kind` is not set
            // here because a new ScriptEvent is already a Key press.
            if (w.size() != 3 || !ParseKey(w[2], e.key))
                return fail("expected: <frame> key W|A|S|D|Space|T|Escape|Enter|F11|F5|F3");
            PressAndRelease(e, ScriptEvent::Kind::KeyUp);
        } else if (kind == "touch") {
            e.kind = ScriptEvent::Kind::Touch;
            if (w.size() != 5 || !ParsePhase(w[2], e.phase) || !ParseFloat(w[3], e.position.x) ||
                !ParseFloat(w[4], e.position.y))
                return fail("expected: <frame> touch began|moved|ended|cancelled <x> <y>");
            events_.push_back(e);
        } else if (kind == "tap") {
            e.kind = ScriptEvent::Kind::Touch;
            if (w.size() != 4 || !ParseFloat(w[2], e.position.x) || !ParseFloat(w[3], e.position.y))
                return fail("expected: <frame> tap <x> <y>");
            events_.push_back(e);
            // The down event relies on the default phase, Began; only its copy is changed to
            // Ended. "5 tap 10 20" gives Began on frame 5 and Ended on frame 6, both at (10, 20).
            ScriptEvent up = e;
            up.phase = engine::TouchPhase::Ended;
            up.frame = e.frame + 1;
            events_.push_back(up);
        } else if (kind == "swipe") {
            engine::Vec2 dir;
            if (w.size() < 3 || w.size() > 4)
                return fail("expected: <frame> swipe up|down|left|right [<pixels>]");
            if (w[2] == "up")
                dir = {0, 1};
            else if (w[2] == "down")
                dir = {0, -1};
            else if (w[2] == "left")
                dir = {-1, 0};
            else if (w[2] == "right")
                dir = {1, 0};
            else
                return fail("\"" + Shown(w[2]) + "\" is not a direction (up, down, left, right)");
            float px = 120.f;
            if (w.size() == 4 && (!ParseFloat(w[3], px) || px <= 0.f))
                return fail("the swipe length must be a positive number of pixels");
            // Not yet part of `events_`, so size() and lastFrame() leave a swipe out until Feed
            // has resolved it.
            swipes_.push_back({e.frame, dir, px});
        } else if (kind == "pad") {
            // Plugging in and pulling out are single events with no release to pair, so they skip
            // the press path below.
            if (w.size() == 3 && (w[2] == "added" || w[2] == "removed")) {
                e.kind =
                    w[2] == "added" ? ScriptEvent::Kind::PadAdded : ScriptEvent::Kind::PadRemoved;
                events_.push_back(e);
                continue;
            }
            if (w.size() != 3 || !ParsePadButton(w[2], e.button))
                return fail("expected: <frame> pad A|B|Start|Up|Down|Left|Right|added|removed");
            e.kind = ScriptEvent::Kind::Pad;
            PressAndRelease(e, ScriptEvent::Kind::PadUp);
        } else if (kind == "stick") {
            // No return to centre is added: a script that wants the stick released writes a later
            // "stick 0 0" line.
            e.kind = ScriptEvent::Kind::Stick;
            if (w.size() != 4 || !ParseFloat(w[2], e.position.x) ||
                !ParseFloat(w[3], e.position.y) || std::abs(e.position.x) > 1.f ||
                std::abs(e.position.y) > 1.f)
                return fail("expected: <frame> stick <x> <y>, each from -1 to 1");
            events_.push_back(e);
        } else {
            return fail("unknown event \"" + Shown(kind) +
                        "\" (key, touch, tap, swipe, pad, stick)");
        }
    }
    // Stable, so events on one frame keep the order they were added in. With "5 key W" followed by
    // "6 key W", frame 6 gets the release of the first press before the second press; an unstable
    // sort could swap them.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return true;
}

bool InputScript::LoadFile(const std::string& path, std::string& error) {
    // Bounded, and only a regular file: /dev/zero, a pipe or a folder is refused, not read.
    const storage::ReadResult file = storage::ReadFileLimited(path, kMaxFileBytes);
    // Returning before Parse leaves a previously loaded script in place, unlike a parse error,
    // which empties it.
    if (file.status != storage::ReadStatus::Ok) {
        error = Shown(path, 200) + ": cannot be read as a script (" +
                (file.status == storage::ReadStatus::TooLarge
                     ? "larger than " + std::to_string(kMaxFileBytes) + " bytes"
                     : Shown(file.error, 200)) +
                ")";
        return false;
    }
    return Parse(
        std::string_view(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size()),
        Shown(path, 200), error);
}

void InputScript::AddKey(uint64_t frame, engine::Key key) {
    ScriptEvent e;
    e.frame = frame;
    e.key = key;
    ScriptEvent up = e;
    up.kind = ScriptEvent::Kind::KeyUp;
    up.frame = frame + 1;
    // upper_bound needs `events_` sorted and puts the new event after those already on the same
    // frame.
    auto at = std::upper_bound(events_.begin(), events_.end(), frame,
                               [](uint64_t f, const ScriptEvent& ev) { return f < ev.frame; });
    at = events_.insert(at, e);
    // Searched afresh, since the first insert may have moved the vector's storage and made older
    // iterators invalid.
    auto at2 = std::upper_bound(events_.begin(), events_.end(), frame + 1,
                                [](uint64_t f, const ScriptEvent& ev) { return f < ev.frame; });
    events_.insert(at2, up);
}

// Spreads the drag over three frames, at none, half and the whole of its length from the centre.
// On a 1080 by 1920 screen, an upward swipe of 120 pixels at frame 10 touches (540, 960), then
// (540, 1020) on frame 11, and lifts at (540, 1080) on frame 12.
void InputScript::AddSwipe(uint64_t frame, engine::Vec2 direction, float pixels, int screenWidth,
                           int screenHeight) {
    engine::Vec2 c{screenWidth * 0.5f, screenHeight * 0.5f};
    const engine::TouchPhase phases[] = {engine::TouchPhase::Began, engine::TouchPhase::Moved,
                                         engine::TouchPhase::Ended};
    const float along[] = {0.f, 0.5f, 1.f};
    for (int i = 0; i < 3; ++i) {
        ScriptEvent e;
        e.kind = ScriptEvent::Kind::Touch;
        e.frame = frame + static_cast<uint64_t>(i);
        e.phase = phases[i];
        e.position = c + direction * (pixels * along[i]);
        auto at = std::upper_bound(events_.begin(), events_.end(), e.frame,
                                   [](uint64_t f, const ScriptEvent& ev) { return f < ev.frame; });
        events_.insert(at, e);
    }
}

// Events on frames that were passed over are dropped, not delivered late, and feeding a frame
// again, or an earlier one, delivers nothing more unless swipes were waiting.
void InputScript::Feed(uint64_t frame, engine::Input& input, int screenWidth, int screenHeight) {
    if (!swipes_.empty()) {
        // Moved to a local and cleared, so each swipe is resolved once, with the screen size of
        // this call; a later resize does not shift it.
        auto pending = std::move(swipes_);
        swipes_.clear();
        for (const Pending& p : pending)
            AddSwipe(p.frame, p.direction, p.pixels, screenWidth, screenHeight);
        // The inserts may have landed before the cursor, so it starts over, and the loop below
        // skips the frames already past.
        next_ = 0;
    }
    while (next_ < events_.size() && events_[next_].frame < frame) ++next_;
    for (; next_ < events_.size() && events_[next_].frame == frame; ++next_) {
        const ScriptEvent& e = events_[next_];
        switch (e.kind) {
            case ScriptEvent::Kind::Key:
                input.KeyPressed(e.key);
                break;
            case ScriptEvent::Kind::KeyUp:
                input.KeyReleased(e.key);
                break;
            case ScriptEvent::Kind::Touch:
                // Touch, tap and swipe lines share the number 0, so overlapping ones are not told
                // apart as separate fingers.
                input.TouchEvent(0, e.phase, e.position);
                break;
            case ScriptEvent::Kind::Pad:
                input.PadButtonPressed(kScriptPad, e.button);
                break;
            case ScriptEvent::Kind::PadUp:
                input.PadButtonReleased(kScriptPad, e.button);
                break;
            case ScriptEvent::Kind::PadAdded:
                input.PadAdded(kScriptPad);
                break;
            case ScriptEvent::Kind::PadRemoved:
                input.PadRemoved(kScriptPad);
                break;
            case ScriptEvent::Kind::Stick:
                input.PadAxisMoved(kScriptPad, engine::PadAxis::LeftX, e.position.x);
                input.PadAxisMoved(kScriptPad, engine::PadAxis::LeftY, e.position.y);
                break;
        }
    }
}

}  // namespace platform
