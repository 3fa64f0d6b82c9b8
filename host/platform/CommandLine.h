#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// What the player or a script asked for on the command line.
struct Options {
    bool headless = false;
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
};

// Parses argv. On an unknown or malformed option returns false with a message naming it.
bool ParseCommandLine(int argc, const char* const* argv, Options& out, std::string& error);
std::string UsageText();

}  // namespace platform
