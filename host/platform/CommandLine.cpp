/*
 * Turns the program's arguments into an Options value, or into one error message and false.
 * ParseCommandLine hands the words after a leading "save" or "replay" on untouched; otherwise
 * getopt_long walks them by the kOptions table, each value is checked as it is read, and the rules
 * between options are checked once all are known. OptionMistake words what getopt_long refused,
 * reading its global optopt, so it must run before the next getopt call. User text quoted in a
 * message goes through Shown. Since getopt keeps its state in globals, two parses must not run at
 * the same time.
 */
#include "host/platform/CommandLine.h"

#include <getopt.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <span>
#include <string_view>
#include <vector>

#include "host/platform/ShownText.h"

namespace platform {
namespace {

// TooLarge is kept apart from NotANumber so that the message can name the allowed range instead of
// denying that the text is a number.
enum class NumberRead { Ok, NotANumber, TooLarge };

// Accepts decimal digits only: from_chars takes no sign, space or prefix for an unsigned type, and
// the whole text must be used up. The leftover check comes before the overflow check, so twenty
// nines are TooLarge but twenty nines and an "x" are NotANumber. On any failure v keeps what it
// held before.
NumberRead ReadUnsigned(std::string_view s, uint64_t& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || p != s.data() + s.size()) return NumberRead::NotANumber;
    if (ec == std::errc::result_out_of_range) return NumberRead::TooLarge;
    return ec == std::errc() ? NumberRead::Ok : NumberRead::NotANumber;
}

// For callers with one message for every mistake: a number too large for 64 bits is simply false
// here.
bool ToUnsigned(std::string_view s, uint64_t& v) {
    return ReadUnsigned(s, v) == NumberRead::Ok;
}

// Takes a std::string because strtod needs the terminating zero. The empty text is refused first,
// since strtod would read nothing and stop at the terminator, which looks like a complete 0. "5s"
// fails because reading stops at the "s"; "inf", "nan" and an overflowing "1e999" parse but fail
// isfinite.
bool ToDouble(const std::string& s, double& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(v);
}

}  // namespace

// Plain text, not built from kOptions: a new option needs its line here as well as a Code, a table
// entry and a case in ParseCommandLine's switch.
std::string UsageText() {
    return "usage: leafhop [OPTION]...\n"
           "       leafhop save show [--data-dir DIR]\n"
           "       leafhop save list [--data-dir DIR] [--cloud-dir DIR]\n"
           "       leafhop save import FILE.json [--data-dir DIR]\n"
           "       leafhop save restore FILE [--data-dir DIR] [--cloud-dir DIR]\n"
           "       leafhop replay list [--data-dir DIR]\n"
           "       leafhop replay export NAME FILE [--data-dir DIR]\n"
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
           "  --replay FILE       play a kept run again headless: print its score, frames and\n"
           "                      fingerprint; exit 1 when the score is not the file's\n"
           "  --testbed           show the backend testbed screen\n"
           "  --data-dir DIR      where the save lives (default $XDG_DATA_HOME/leafhop for\n"
           "                      the window; a scratch folder for headless runs)\n"
           "  --cloud-dir DIR     the folder that carries the cloud copy (default DATA/cloud;\n"
           "                      a file is refused)\n"
           "  --screenshot-dir D  where the T key writes screenshots\n"
           "  --size WxH          window size in pixels (default: the last window's)\n"
           "  --fullscreen        start in fullscreen (F11 toggles)\n"
           "  --mute              start with sound off for this session\n"
           "  --fps               show the frame rate and memory overlay (F3 toggles)\n"
           "  --ads MODE          house (the game's own cards), off, or fail (no ad ever loads)\n"
           "  --analytics on|off  write analytics events (default on in the window)\n"
           "  --verbose           show info lines on the console too (debug lines in the log)\n"
           "  --quiet             show only errors on the console\n"
           "  -V, --version       print the version and the commit it was built from\n"
           "  -h, --help          this text\n"
           "\n"
           "A value follows its option as the next word or after '=' (--seed 5, --seed=5); a long\n"
           "option may be shortened while it stays unambiguous (--head); -- ends the options.\n"
           "Each save command tells more with --help (leafhop save --help, leafhop save list -h).\n"
           "The manual, with the files and environment variables the game reads: man 6 leafhop\n";
}

namespace {

// Codes of the options that have no short form, past every character.
enum Code : int {
    // These share one int with the characters getopt_long returns ('h', 'V', '?' and ':'), so
    // starting at 256 keeps the switch in ParseCommandLine free of clashes.
    kHeadless = 256,
    kTestbed,
    kAutoplay,
    kMonkey,
    kFullscreen,
    kMute,
    kFps,
    kVerbose,
    kQuiet,
    kSeed,
    kFrames,
    kPhases,
    kRuns,
    kSeconds,
    kAds,
    kBot,
    kAnalytics,
    kScript,
    kDataDir,
    kCloudDir,
    kScreenshotDir,
    kSize,
    kReplay,
};

// A null flag pointer makes getopt_long return the entry's last field as the code. The entry of
// zeros at the end is what stops getopt_long, which is given no length. Table order is also the
// order in which OptionMistake lists the candidates for an ambiguous shortening.
constexpr option kOptions[] = {
    {"headless", no_argument, nullptr, kHeadless},
    {"testbed", no_argument, nullptr, kTestbed},
    {"autoplay", no_argument, nullptr, kAutoplay},
    {"monkey", no_argument, nullptr, kMonkey},
    {"fullscreen", no_argument, nullptr, kFullscreen},
    {"mute", no_argument, nullptr, kMute},
    {"fps", no_argument, nullptr, kFps},
    {"verbose", no_argument, nullptr, kVerbose},
    {"quiet", no_argument, nullptr, kQuiet},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"seed", required_argument, nullptr, kSeed},
    {"frames", required_argument, nullptr, kFrames},
    {"phases", required_argument, nullptr, kPhases},
    {"runs", required_argument, nullptr, kRuns},
    {"seconds", required_argument, nullptr, kSeconds},
    {"ads", required_argument, nullptr, kAds},
    {"bot", required_argument, nullptr, kBot},
    {"analytics", required_argument, nullptr, kAnalytics},
    {"script", required_argument, nullptr, kScript},
    {"data-dir", required_argument, nullptr, kDataDir},
    {"cloud-dir", required_argument, nullptr, kCloudDir},
    {"screenshot-dir", required_argument, nullptr, kScreenshotDir},
    {"size", required_argument, nullptr, kSize},
    {"replay", required_argument, nullptr, kReplay},
    {nullptr, 0, nullptr, 0},
};

}  // namespace

// Call it right after getopt_long returned '?' or ':', with that code and the word it was reading.
// The cases are told apart by optopt: an option's code when the table has the option but its value
// is wrong, a character for an unknown short option, and 0 for a long option that is unknown or
// ambiguous.
std::string OptionMistake(int code, std::string_view word, std::span<const option> options) {
    // Gives "" for a code the table lacks, which is how a stray letter is told from a known option
    // below. The closing entry has a null name and is skipped.
    const auto named = [&](int c) -> std::string {
        for (const option& o : options)
            if (o.name != nullptr && o.val == c) return std::string("--") + o.name;
        return {};
    };
    // A final "--seed" with nothing after it ends here: optopt is kSeed, so the full name is shown
    // even if the user shortened it.
    if (code == ':') return "option " + named(optopt) + " needs a value";
    // "--mute=1" ends here: getopt_long knows the option but it takes no value, and the text after
    // the first '=' is quoted back.
    if (const std::string name = named(optopt); optopt != 0 && !name.empty())
        return "option " + name + " takes no value, not \"" +
               Shown(word.substr(word.find('=') + 1)) + "\"";
    // Only the offending letter is quoted, not the word, because short options can be run
    // together: "-hx" gives "-x".
    if (optopt != 0) return "unknown option \"-" + Shown(std::string(1, char(optopt))) + "\"";
    // A long option the table does not have, or a shortening that fits several.
    const std::string_view typed = word.substr(0, word.find('='));
    // Repeats getopt_long's prefix match to find what the word could have meant. The size check
    // matters for a word such as "--=5": nothing is left after the dashes, and an empty prefix
    // would fit every option in the table.
    std::vector<std::string> fits;
    if (typed.size() > 2)
        for (const option& o : options)
            if (o.name != nullptr && std::string_view(o.name).starts_with(typed.substr(2)))
                fits.push_back(std::string("--") + o.name);
    // A single fit would have been accepted by getopt_long, so fewer than two means that nothing
    // matched.
    if (fits.size() < 2) return "unknown option \"" + Shown(typed) + "\"";
    // "--se" fits two entries and gives "--seed or --seconds"; "--f" gives "--fullscreen, --fps or
    // --frames".
    std::string text = "option \"" + Shown(typed) + "\" is ambiguous: it could be ";
    for (std::size_t i = 0; i < fits.size(); ++i)
        text += (i == 0 ? "" : i + 1 == fits.size() ? " or " : ", ") + fits[i];
    return text;
}

// True with `out` filled, or false with `error` set. `out` is reset first, so nothing survives
// from an earlier call, but after a failure it may hold the options read before the mistake and
// should not be used. An option given twice keeps its last value.
bool ParseCommandLine(int argc, const char* const* argv, Options& out, std::string& error) {
    out = Options{};
    // Only the first word can choose a tool. Its arguments are not checked here: "save list
    // --data-dir D" leaves "list", "--data-dir" and "D" in saveTool, and the other options keep
    // their defaults.
    if (argc > 1 && std::string_view(argv[1]) == "save") {
        for (int i = 2; i < argc; ++i) out.saveTool.emplace_back(argv[i]);
        if (out.saveTool.empty()) {
            error =
                "save: expected a command: show, list, import FILE.json or restore FILE "
                "(see leafhop save --help)";
            return false;
        }
        return true;
    }
    // The bare word, unlike the option --replay FILE, which plays a run and is read by the loop
    // below.
    if (argc > 1 && std::string_view(argv[1]) == "replay") {
        for (int i = 2; i < argc; ++i) out.replayTool.emplace_back(argv[i]);
        if (out.replayTool.empty()) {
            error = "replay: expected a command: list or export NAME FILE (see leafhop --help)";
            return false;
        }
        return true;
    }
    // getopt_long reorders what it is given and keeps its place between calls: it works on a
    // copy, from the start each time.
    std::vector<std::string> words(argv, argv + argc);
    // Pointers into the strings of `words`, so `words` must not be changed or outgrow its storage
    // while getopt_long and the code after the loop use them.
    std::vector<char*> args;
    for (std::string& w : words) args.push_back(w.data());
    // An argv array ends with a null pointer after its last word, and getopt code may rely on
    // that.
    args.push_back(nullptr);
    // Zero, not 1: it makes getopt_long start afresh and drop its hidden place inside a word,
    // which a parse that stopped at a mistake can leave behind.
    optind = 0;
    // Keeps getopt_long from printing its own message; the caller gets the text in `error`
    // instead.
    opterr = 0;
    // "+": the first word that is no option ends them (the game takes none); ":": a missing
    // value is told apart from an unknown option.
    for (int code; (code = getopt_long(argc, args.data(), "+:hV", kOptions, nullptr)) != -1;) {
        // The word getopt_long just read, for messages that quote it.
        const std::string_view a = optind > 0 && optind <= argc ? args[optind - 1] : "";
        if (code == '?' || code == ':') {
            error = OptionMistake(code, a, kOptions) + " (see --help)";
            return false;
        }
        // Looked up from the code rather than taken from the word, so "--see=x" is reported as
        // "--seed".
        std::string name;
        for (const option& o : kOptions)
            if (o.name != nullptr && o.val == code) name = std::string("--") + o.name;
        // Empty both for an option without a value and for "--ads="; the cases that need a value
        // refuse the empty one themselves.
        const std::string v = optarg != nullptr ? optarg : "";
        // An unset variable in a script gives "": never taken as "the default folder".
        const auto path = [&](std::string& into) {
            if (v.empty()) {
                error = "option " + name + " needs a non-empty path";
                return false;
            }
            into = v;
            return true;
        };
        switch (code) {
            case kHeadless:
                out.headless = true;
                break;
            case kTestbed:
                out.testbed = true;
                break;
            case kAutoplay:
                out.autoplay = true;
                break;
            case kMonkey:
                out.monkey = true;
                // Set at once, so that "--monkey --frames 100" passes the later check that
                // --frames comes with --headless.
                out.headless = true;
                break;
            case kFullscreen:
                out.fullscreen = true;
                break;
            case kMute:
                out.mute = true;
                break;
            case kFps:
                out.showFps = true;
                break;
            case 'h':
                // Only noted: parsing goes on, so a mistake elsewhere on the line still makes the
                // call fail.
                out.help = true;
                break;
            case 'V':
                out.version = true;
                break;
            case kVerbose:
                out.verbose = true;
                break;
            case kQuiet:
                out.quiet = true;
                break;
            case kSeed:
            case kFrames:
            case kPhases:
            case kRuns: {
                // Left unset on purpose: ReadUnsigned does not write it on failure, and both
                // failures return before it is used.
                uint64_t n;
                const NumberRead read = ReadUnsigned(v, n);
                if (read == NumberRead::TooLarge) {
                    error = "option " + name + " is out of range: it takes " +
                            (code == kSeed ? "0" : "1") + " to " +
                            std::to_string(std::numeric_limits<uint64_t>::max()) + ", not \"" +
                            Shown(v) + "\"";
                    return false;
                }
                if (read != NumberRead::Ok) {
                    error = "option " + name + " takes a whole number, not \"" + Shown(v) + "\"";
                    return false;
                }
                // Zero is a valid seed but not a valid count of frames, phases or runs.
                if (code != kSeed && n == 0) {
                    error = "option " + name + " takes 1 or more";
                    return false;
                }
                if (code == kSeed)
                    out.seed = n;
                else if (code == kFrames)
                    out.frames = n;
                else if (code == kRuns)
                    out.runs = n;
                else
                    out.phases = n;
                break;
            }
            case kSeconds: {
                double s;
                if (!ToDouble(v, s) || s < 0) {
                    error = "option --seconds takes a number of seconds, not \"" + Shown(v) + "\"";
                    return false;
                }
                // At least one frame, and a frame count that fits.
                if (s * 60.0 + 0.5 < 1.0 || s > 1e12) {
                    // The test adds half a frame at 60 frames a second: 0.01 s gives 0.6 + 0.5 =
                    // 1.1 and passes, 0.008 s gives 0.98 and is refused. At the upper end 10^12 s
                    // is 6 * 10^13 frames, well within 64 bits.
                    error =
                        "option --seconds takes from 1/60 s to 10^12 s, not \"" + Shown(v) + "\"";
                    return false;
                }
                out.seconds = s;
                break;
            }
            case kAds:
                out.ads = v;
                if (out.ads != "house" && out.ads != "off" && out.ads != "fail") {
                    error = "option --ads takes house, off or fail, not \"" + Shown(v) + "\"";
                    return false;
                }
                break;
            case kBot:
                out.bot = v;
                if (out.bot != "perfect" && out.bot != "human") {
                    error = "option --bot takes perfect or human, not \"" + Shown(v) + "\"";
                    return false;
                }
                break;
            case kAnalytics:
                out.analytics = v;
                if (out.analytics != "on" && out.analytics != "off") {
                    error = "option --analytics takes on or off, not \"" + Shown(v) + "\"";
                    return false;
                }
                break;
            case kScript:
                if (!path(out.script)) return false;
                break;
            case kReplay:
                if (!path(out.replay)) return false;
                break;
            case kDataDir:
                if (!path(out.dataDir)) return false;
                break;
            case kCloudDir:
                if (!path(out.cloudDir)) return false;
                break;
            case kScreenshotDir:
                if (!path(out.screenshotDir)) return false;
                break;
            case kSize: {
                // Splits at the first 'x', so "800x600x2" leaves "600x2" for the height, which
                // ToUnsigned refuses. Both sides are read as 64-bit numbers and held to the limits
                // before they are narrowed.
                auto x = v.find('x');
                uint64_t w = 0, h = 0;
                if (x == std::string::npos || !ToUnsigned(std::string_view(v).substr(0, x), w) ||
                    !ToUnsigned(std::string_view(v).substr(x + 1), h) || w < 90 || h < 160 ||
                    w > 8192 || h > 8192) {
                    error = "option --size takes WIDTHxHEIGHT from 90x160 to 8192x8192, not \"" +
                            Shown(v) + "\"";
                    return false;
                }
                // Cannot lose anything: both are at most 8192 by now.
                out.width = static_cast<int>(w);
                out.height = static_cast<int>(h);
                // Lets the --autoplay check below tell a size the user typed from a default one.
                out.sizeGiven = true;
                break;
            }
            default:
                // Reached when an option is in kOptions but has no case above.
                error = "option " + name + " is not handled";
                return false;
        }
    }
    // Parsing stopped at a word that is no option, or words follow "--". A tool name here was not
    // the first word, as in "leafhop --mute save list", so the message says where it belongs.
    if (optind < argc) {
        const std::string_view word = args[optind];
        error = word == "save" || word == "replay"
                    ? std::string(word) + " comes first: leafhop " + std::string(word) +
                          " COMMAND ... (see --help)"
                    : "unexpected argument \"" + Shown(word) +
                          "\": the game takes options only (see --help)";
        return false;
    }
    // From here on the rules concern several options together. They wait until the loop is over so
    // that the order on the command line makes no difference.
    if (out.verbose && out.quiet) {
        error = "--verbose and --quiet do not go together";
        return false;
    }
    // --autoplay is let through although it has not set headless yet: it refuses these three
    // itself further down, with a message that fits better.
    if ((out.frames || out.seconds || !out.script.empty()) && !out.headless && !out.autoplay) {
        error = "--frames, --seconds and --script need --headless";
        return false;
    }
    if (!out.autoplay && (out.phases || out.runs || !out.bot.empty())) {
        // Names the first one given, in the order --phases, --runs, --bot.
        error = std::string(out.phases ? "--phases"
                            : out.runs ? "--runs"
                                       : "--bot") +
                " needs --autoplay";
        return false;
    }
    // --seed, --frames and --seconds stay allowed with --monkey.
    if (out.monkey && (out.autoplay || out.testbed || !out.script.empty())) {
        error =
            "--monkey gives its own input: it does not go with --autoplay, --testbed or "
            "--script";
        return false;
    }
    if (!out.replay.empty()) {
        // The file holds the run's own seed, input, length and state.
        const char* other = out.autoplay          ? "--autoplay"
                            : out.monkey          ? "--monkey"
                            : out.testbed         ? "--testbed"
                            : !out.script.empty() ? "--script"
                            : out.seed            ? "--seed"
                            : out.frames          ? "--frames"
                            : out.seconds         ? "--seconds"
                                                  : nullptr;
        // Only the first clash in the list above is named; the user meets the next one on the next
        // try.
        if (other != nullptr) {
            error = std::string("--replay plays the file's own run: it does not go with ") + other;
            return false;
        }
        // Must come before headless is forced on: it records whether the user asked for
        // --headless. "--replay F" gives watch true, "--headless --replay F" gives watch false,
        // and headless ends up true in both.
        out.watch = !out.headless;
        out.headless = true;
    }
    if (out.autoplay) {
        // The bot plays its own input on its own clock: these would be silently ignored.
        const char* unused = nullptr;
        // Refused rather than ignored, and as with --replay only the first one found is named.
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
        // Set last, after the checks that ask whether --headless itself was given.
        out.headless = true;
    }
    return true;
}

}  // namespace platform
