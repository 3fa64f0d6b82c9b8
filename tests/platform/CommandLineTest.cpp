/*
 * Checks how platform::ParseCommandLine turns argv into Options or into an error message. Two
 * table tests send their rows through Parse, which puts a program name in front: one asks a
 * predicate about the filled Options, the other looks for a piece of text in the error. The last
 * test calls the parser directly and reuses one Options and one error string over a failed call
 * and two good ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/platform/CommandLine.h"

namespace {

// args is a copy, so the insert leaves the case's own vector alone and c.args.front() in a failure
// message is still the first option, not the program name.
bool Parse(std::vector<const char*> args, platform::Options& o, std::string& error) {
    args.insert(args.begin(), "leafhop");
    return platform::ParseCommandLine(static_cast<int>(args.size()), args.data(), o, error);
}

}  // namespace

// The forms a GNU program takes, each read into what the separate-word form gives.
TEST(CommandLine, TakesTheGnuForms) {
    struct Case {
        std::vector<const char*> args;
        bool (*holds)(const platform::Options&);
    };
    // A value is split off at the first '=' only, so --cloud-dir=c=1 gives "c=1". A shortened name
    // works when one option fits: --verb can be --verbose but not --version, which differs at the
    // fourth letter. The --seed=0 row tells a given zero from a seed that was not set.
    const Case cases[] = {
        {{"--seed=5"}, [](const platform::Options& o) { return o.seed == 5u; }},
        {{"--seed=0"}, [](const platform::Options& o) { return o.seed == 0u; }},
        {{"--headless", "--frames=3", "--seconds=0.5"},
         [](const platform::Options& o) { return o.frames == 3u && o.seconds == 0.5; }},
        {{"--data-dir=d", "--cloud-dir=c=1"},
         [](const platform::Options& o) { return o.dataDir == "d" && o.cloudDir == "c=1"; }},
        {{"--size=720x1280"}, [](const platform::Options& o) { return o.width == 720; }},
        {{"--autoplay", "--bot=human", "--runs=2"},
         [](const platform::Options& o) { return o.bot == "human" && o.runs == 2u; }},
        {{"--head", "--seed", "5"},
         [](const platform::Options& o) { return o.headless && o.seed == 5u; }},
        {{"--verb"}, [](const platform::Options& o) { return o.verbose; }},
        {{"-V"}, [](const platform::Options& o) { return o.version && !o.help; }},
        {{"-h"}, [](const platform::Options& o) { return o.help && !o.version; }},
        {{"-hV"}, [](const platform::Options& o) { return o.help && o.version; }},
        {{"--headless", "--"}, [](const platform::Options& o) { return o.headless; }},
        // A value is the next word whatever it looks like, as before.
        {{"--data-dir", "--fps"},
         [](const platform::Options& o) { return o.dataDir == "--fps" && !o.showFps; }},
    };
    for (const Case& c : cases) {
        platform::Options o;
        std::string error;
        // ASSERT ends the test at the first row that fails to parse, so holds is not asked about
        // half-filled Options.
        ASSERT_TRUE(Parse(c.args, o, error)) << c.args.front() << ": " << error;
        EXPECT_TRUE(c.holds(o)) << c.args.front();
    }
}

TEST(CommandLine, NamesWhatItCannotTake) {
    struct Case {
        std::vector<const char*> args;
        const char* expect;
    };
    // --fra=0 must be reported under the full name --frames, and -hx must name only the letter it
    // cannot take, though h alone is valid.
    const Case cases[] = {
        {{"--seed="}, "--seed takes a whole number, not \"\""},
        {{"--seed=99999999999999999999"}, "--seed is out of range: it takes 0 to"},
        {{"--headless", "--frames=0"}, "--frames takes 1 or more"},
        {{"--headless", "--fra=0"}, "--frames takes 1 or more"},
        {{"--size=10x10"}, "WIDTHxHEIGHT from 90x160 to 8192x8192"},
        {{"--data-dir="}, "--data-dir needs a non-empty path"},
        {{"--bot=robot", "--autoplay"}, "--bot takes perfect or human, not \"robot\""},
        {{"--headless=yes"}, "option --headless takes no value, not \"yes\""},
        {{"--version=2"}, "option --version takes no value"},
        {{"--s", "5"},
         "\"--s\" is ambiguous: it could be --seed, --seconds, --script, "
         "--screenshot-dir or --size"},
        {{"--bogus=1"}, "unknown option \"--bogus\" (see --help)"},
        {{"-x"}, "unknown option \"-x\""},
        {{"-hx"}, "unknown option \"-x\""},
        {{"--"}, ""},
        {{"--", "--seed", "5"}, "unexpected argument \"--seed\""},
        {{"--headless", "stray"}, "unexpected argument \"stray\""},
        {{"--headless", "save", "list"}, "save comes first"},
        {{"--headless", "--frames"}, "option --frames needs a value"},
        {{"save"}, "save: expected a command: show, list, import FILE.json or restore FILE"},
    };
    for (const Case& c : cases) {
        platform::Options o;
        std::string error;
        // An empty expect marks a row that must parse. It needs its own branch because find("")
        // matches at 0 in any string and would prove nothing.
        if (*c.expect == '\0') {
            EXPECT_TRUE(Parse(c.args, o, error)) << error;
            continue;
        }
        EXPECT_FALSE(Parse(c.args, o, error)) << c.args.back();
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    }
}

// The parser keeps no state between calls and leaves the caller's words as they were: main
// hands the same argv on to the headless binary and to the save tool.
TEST(CommandLine, ReadsEachCommandLineAfreshAndLeavesItAsItWas) {
    const char* args[] = {"leafhop", "--headless", "--seed=9", "--frames", "2"};
    // Copies the text, not the pointers, so the last check notices a changed word as well as a
    // changed array.
    const std::vector<std::string> before(std::begin(args), std::end(args));
    platform::Options o;
    std::string error;
    const char* bad[] = {"leafhop", "--headless", "--bogus"};
    // The failing call goes first and shares o and error with the loop, so the good parses start
    // from used objects.
    EXPECT_FALSE(platform::ParseCommandLine(3, bad, o, error));
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(platform::ParseCommandLine(5, args, o, error)) << error;
        EXPECT_EQ(o.seed, 9u);
        EXPECT_EQ(o.frames, 2u);
    }
    EXPECT_EQ(std::vector<std::string>(std::begin(args), std::end(args)), before);
}
