#include "host/platform/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "host/platform/ShownText.h"

namespace platform {
namespace {

enum class NumberRead { Ok, NotANumber, TooLarge };

NumberRead ReadUnsigned(std::string_view s, uint64_t& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || p != s.data() + s.size()) return NumberRead::NotANumber;
    if (ec == std::errc::result_out_of_range) return NumberRead::TooLarge;
    return ec == std::errc() ? NumberRead::Ok : NumberRead::NotANumber;
}

bool ToUnsigned(std::string_view s, uint64_t& v) {
    return ReadUnsigned(s, v) == NumberRead::Ok;
}

bool ToDouble(const std::string& s, double& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(v);
}

}  // namespace

std::string UsageText() {
    return "usage: leafhop [options]\n"
           "       leafhop save show [--data-dir DIR]\n"
           "       leafhop save list [--data-dir DIR] [--cloud-dir DIR]\n"
           "       leafhop save import FILE.json [--data-dir DIR]\n"
           "       leafhop save restore FILE [--data-dir DIR] [--cloud-dir DIR]\n"
           "\n"
           "  --headless          run without a window on a virtual clock\n"
           "  --seed N            seed the game's random generator (replays a run exactly;\n"
           "                      without it the window draws a new seed, headless a fixed one)\n"
           "  --frames N          headless: stop after N frames\n"
           "  --seconds S         headless: stop after S seconds of game time\n"
           "  --script FILE       headless: feed scripted input (see README)\n"
           "  --autoplay          headless: a bot plays runs through the real input\n"
           "  --phases N          autoplay: stop after N phases in all\n"
           "  --runs N            autoplay: play N runs and print how long and far they got\n"
           "  --bot perfect|human autoplay: the soak's bot, or a new player's reactions\n"
           "  --monkey            headless: random keys, taps, swipes and pad buttons, with the\n"
           "                      game's invariants checked every frame (default 10 minutes)\n"
           "  --testbed           show the backend testbed screen\n"
           "  --data-dir DIR      where the save lives (default $XDG_DATA_HOME/leafhop for\n"
           "                      the window; a scratch folder for headless runs)\n"
           "  --cloud-dir DIR     the folder that carries the cloud copy (default DATA/cloud;\n"
           "                      a file is refused)\n"
           "  --screenshot-dir D  where the T key writes screenshots\n"
           "  --size WxH          window size in pixels (default 540x960)\n"
           "  --fullscreen        start in fullscreen (F11 toggles)\n"
           "  --mute              start with sound off for this session\n"
           "  --fps               show the frame rate and memory overlay (F3 toggles)\n"
           "  --ads MODE          house (the game's own cards), off, or fail (no ad ever loads)\n"
           "  --analytics on|off  write analytics events (default on in the window)\n"
           "  --verbose           show info lines on the console too (debug lines in the log)\n"
           "  --quiet             show only errors on the console\n"
           "  --version           print the version and the commit it was built from\n"
           "  --help              this text\n";
}

bool ParseCommandLine(int argc, const char* const* argv, Options& out, std::string& error) {
    out = Options{};
    auto need = [&](int& i, std::string_view name, std::string& value) {
        if (i + 1 >= argc) {
            error = "option " + std::string(name) + " needs a value";
            return false;
        }
        value = argv[++i];
        return true;
    };
    // An unset variable in a script gives "": never taken as "the default folder".
    auto needPath = [&](int& i, std::string_view name, std::string& value) {
        if (!need(i, name, value)) return false;
        if (value.empty()) {
            error = "option " + std::string(name) + " needs a non-empty path";
            return false;
        }
        return true;
    };
    if (argc > 1 && std::string_view(argv[1]) == "save") {
        for (int i = 2; i < argc; ++i) out.saveTool.emplace_back(argv[i]);
        if (out.saveTool.empty()) {
            error = "save: expected \"show\" or \"import FILE.json\"";
            return false;
        }
        return true;
    }
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        std::string v;
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--testbed") {
            out.testbed = true;
        } else if (a == "--autoplay") {
            out.autoplay = true;
        } else if (a == "--monkey") {
            out.monkey = true;
            out.headless = true;
        } else if (a == "--fullscreen") {
            out.fullscreen = true;
        } else if (a == "--mute") {
            out.mute = true;
        } else if (a == "--fps") {
            out.showFps = true;
        } else if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--version") {
            out.version = true;
        } else if (a == "--verbose") {
            out.verbose = true;
        } else if (a == "--quiet") {
            out.quiet = true;
        } else if (a == "--seed" || a == "--frames" || a == "--phases" || a == "--runs") {
            if (!need(i, a, v)) return false;
            uint64_t n;
            const NumberRead read = ReadUnsigned(v, n);
            if (read == NumberRead::TooLarge) {
                error = "option " + std::string(a) + " is out of range: it takes " +
                        (a == "--seed" ? "0" : "1") + " to " +
                        std::to_string(std::numeric_limits<uint64_t>::max()) + ", not \"" +
                        Shown(v) + "\"";
                return false;
            }
            if (read != NumberRead::Ok) {
                error =
                    "option " + std::string(a) + " takes a whole number, not \"" + Shown(v) + "\"";
                return false;
            }
            if (a != "--seed" && n == 0) {
                error = "option " + std::string(a) + " takes 1 or more";
                return false;
            }
            if (a == "--seed")
                out.seed = n;
            else if (a == "--frames")
                out.frames = n;
            else if (a == "--runs")
                out.runs = n;
            else
                out.phases = n;
        } else if (a == "--seconds") {
            if (!need(i, a, v)) return false;
            double s;
            if (!ToDouble(v, s) || s < 0) {
                error = "option --seconds takes a number of seconds, not \"" + Shown(v) + "\"";
                return false;
            }
            // At least one frame, and a frame count that fits.
            if (s * 60.0 + 0.5 < 1.0 || s > 1e12) {
                error = "option --seconds takes from 1/60 s to 10^12 s, not \"" + Shown(v) + "\"";
                return false;
            }
            out.seconds = s;
        } else if (a == "--ads") {
            if (!need(i, a, out.ads)) return false;
            if (out.ads != "house" && out.ads != "off" && out.ads != "fail") {
                error = "option --ads takes house, off or fail, not \"" + out.ads + "\"";
                return false;
            }
        } else if (a == "--bot") {
            if (!need(i, a, out.bot)) return false;
            if (out.bot != "perfect" && out.bot != "human") {
                error = "option --bot takes perfect or human, not \"" + Shown(out.bot) + "\"";
                return false;
            }
        } else if (a == "--analytics") {
            if (!need(i, a, out.analytics)) return false;
            if (out.analytics != "on" && out.analytics != "off") {
                error = "option --analytics takes on or off, not \"" + out.analytics + "\"";
                return false;
            }
        } else if (a == "--script") {
            if (!needPath(i, a, out.script)) return false;
        } else if (a == "--data-dir") {
            if (!needPath(i, a, out.dataDir)) return false;
        } else if (a == "--cloud-dir") {
            if (!needPath(i, a, out.cloudDir)) return false;
        } else if (a == "--screenshot-dir") {
            if (!needPath(i, a, out.screenshotDir)) return false;
        } else if (a == "--size") {
            if (!need(i, a, v)) return false;
            auto x = v.find('x');
            uint64_t w = 0, h = 0;
            if (x == std::string::npos || !ToUnsigned(std::string_view(v).substr(0, x), w) ||
                !ToUnsigned(std::string_view(v).substr(x + 1), h) || w < 90 || h < 160 ||
                w > 8192 || h > 8192) {
                error = "option --size takes WIDTHxHEIGHT from 90x160 to 8192x8192, not \"" +
                        Shown(v) + "\"";
                return false;
            }
            out.width = static_cast<int>(w);
            out.height = static_cast<int>(h);
            out.sizeGiven = true;
        } else {
            error = "unknown option \"" + Shown(a) + "\" (see --help)";
            return false;
        }
    }
    if (out.verbose && out.quiet) {
        error = "--verbose and --quiet do not go together";
        return false;
    }
    if ((out.frames || out.seconds || !out.script.empty()) && !out.headless && !out.autoplay) {
        error = "--frames, --seconds and --script need --headless";
        return false;
    }
    if (!out.autoplay && (out.phases || out.runs || !out.bot.empty())) {
        error = std::string(out.phases ? "--phases"
                            : out.runs ? "--runs"
                                       : "--bot") +
                " needs --autoplay";
        return false;
    }
    if (out.monkey && (out.autoplay || out.testbed || !out.script.empty())) {
        error =
            "--monkey gives its own input: it does not go with --autoplay, --testbed or "
            "--script";
        return false;
    }
    if (out.autoplay) {
        // The bot plays its own input on its own clock: these would be silently ignored.
        const char* unused = nullptr;
        if (out.frames)
            unused = "--frames";
        else if (out.seconds)
            unused = "--seconds";
        else if (!out.script.empty())
            unused = "--script";
        else if (out.testbed)
            unused = "--testbed";
        else if (out.sizeGiven)
            unused = "--size";
        else if (out.fullscreen)
            unused = "--fullscreen";
        else if (!out.screenshotDir.empty())
            unused = "--screenshot-dir";
        if (unused != nullptr) {
            error = std::string(unused) +
                    " is not used by --autoplay (it takes --seed, --phases, --runs, --bot, "
                    "--data-dir, --cloud-dir, --ads and --analytics)";
            return false;
        }
        if (out.ads == "house") {
            error = "--ads house does not go with --autoplay: the bot cannot close an ad";
            return false;
        }
        out.headless = true;
    }
    return true;
}

}  // namespace platform
