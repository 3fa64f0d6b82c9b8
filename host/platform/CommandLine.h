#pragma once

#include <getopt.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// What the player or a script asked for on the command line.
struct Options {
    bool headless = false;
    // --replay without --headless: watched in a window where one can open.
    bool watch = false;
    bool testbed = false;
    bool autoplay = false;
    // Headless: random input on every frame, the game's invariants checked after each.
    bool monkey = false;
    bool help = false;
    bool version = false;
    // The console: info lines too (and debug lines in the log file), or errors only.
    bool verbose = false;
    bool quiet = false;
    std::optional<uint64_t> seed;
    std::optional<uint64_t> frames;
    std::optional<double> seconds;
    std::optional<uint64_t> phases;
    // Autoplay: runs to play, and which bot ("perfect" or "human"; empty: perfect).
    std::optional<uint64_t> runs;
    std::string bot;
    std::string script;
    std::string dataDir;
    std::string cloudDir;
    std::string screenshotDir;
    int width = 540;
    int height = 960;
    bool sizeGiven = false;
    bool fullscreen = false;
    bool mute = false;
    bool showFps = false;
    // "house", "off" or "fail"; empty: house in the window, off headless.
    std::string ads;
    // "on" or "off"; empty: on in the window, off headless.
    std::string analytics;
    // `leafhop save ...`: everything after "save".
    std::vector<std::string> saveTool;
    // `leafhop replay ...`: everything after "replay".
    std::vector<std::string> replayTool;
    // --replay FILE: play a kept run again, headless, and check its score.
    std::string replay;
};

// Parses argv the GNU way: "--name value" or "--name=value", a long name shortened while it
// stays unambiguous, "-h", "-V", and "--" to end the options. On an unknown or malformed option
// returns false with a message naming it.
bool ParseCommandLine(int argc, const char* const* argv, Options& out, std::string& error);
std::string UsageText();

// What getopt_long's '?' or ':' (`code`) meant for `word`, the argument it was reading, as a
// message naming the option: unknown, ambiguous (with what it could be), a value missing or a
// value given to an option that takes none.
std::string OptionMistake(int code, std::string_view word, std::span<const option> options);

}  // namespace platform
