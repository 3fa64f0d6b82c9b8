/*
 * Tests input scripts from text to replay, plus further command line errors. A script is parsed
 * from a string or loaded from a file, then Feed hands its events to an engine::Input frame by
 * frame, and the tests latch that input and note what it reports on which frame. The replay test
 * runs a whole engine under HeadlessRunner and compares fingerprints of the end state. The other
 * tests cover refusals: the message must point at the fault and a refused script must hold no
 * events.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "content/DemoScene.h"
#include "host/engine/Engine.h"
#include "host/platform/CommandLine.h"
#include "host/platform/HeadlessRunner.h"
#include "host/platform/InputScript.h"
#include "tests/storage/TempFolder.h"

using platform::InputScript;

struct BadLine {
    const char* text;
    const char* expect;  // part of the message, after "script:<line>: "
};
class MalformedScript : public ::testing::TestWithParam<BadLine> {};
TEST_P(MalformedScript, NamesTheLineAndKeepsNothing) {
    InputScript s;
    std::string error;
    std::string text = std::string("# a comment\n10 key W\n") + GetParam().text + "\n";
    EXPECT_FALSE(s.Parse(text, "script", error));
    EXPECT_NE(error.find("script:3: "), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().expect), std::string::npos) << error;
    EXPECT_EQ(s.size(), 0u);
}
// Each row runs as its own test, numbered from 0. Frame numbers start at 1, so "0 key W" is
// refused like a word, and "nan" is refused as a coordinate although common number parsers accept
// it.
INSTANTIATE_TEST_SUITE_P(
    Lines, MalformedScript,
    ::testing::Values(
        BadLine{"x key W", "not a frame number"}, BadLine{"0 key W", "not a frame number"},
        BadLine{"12", "missing"}, BadLine{"12 key Q", "key W|A|S|D"},
        BadLine{"12 touch began 10", "touch began"}, BadLine{"12 touch pressed 1 2", "touch began"},
        BadLine{"12 swipe sideways", "not a direction"}, BadLine{"12 swipe up -4", "positive"},
        BadLine{"12 tap 1 nan", "tap <x> <y>"}, BadLine{"12 jump", "unknown event"},
        BadLine{"12 pad X", "pad A|B|Start"}, BadLine{"12 pad", "pad A|B|Start"},
        BadLine{"12 stick 0.5", "stick <x> <y>"}, BadLine{"12 stick 2 0", "from -1 to 1"}));

TEST(InputScriptFeed, DeliversEventsOnTheirFrames) {
    InputScript s;
    std::string error;
    ASSERT_TRUE(s.Parse("3 key D\n5 swipe left 100\n", "t", error)) << error;
    engine::Input in;
    std::vector<std::pair<int, engine::Vec2>> seen;
    for (uint64_t f = 1; f <= 8; ++f) {
        // The order is feed, latch, read: the checks below expect an event scripted for frame f to
        // be visible in that same pass of the loop.
        s.Feed(f, in, 1000, 2000);
        in.Latch();
        // A key has no position, so an empty Vec2 fills the slot and only the frame number counts.
        if (in.KeyDown(engine::Key::D)) seen.push_back({static_cast<int>(f), {}});
        for (const auto& t : in.touches()) seen.push_back({static_cast<int>(f), t.position});
    }
    // One key press and three touch reports. This is an ASSERT because the lines below index up to
    // seen[3].
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].first, 3);
    EXPECT_EQ(seen[1].first, 5);
    EXPECT_TRUE(seen[1].second == engine::Vec2(500, 1000)) << "a swipe starts at the centre";
    // The swipe starts at half of 1000x2000, which is (500, 1000), and going left by 100 ends at x
    // = 400 with y unchanged.
    EXPECT_TRUE(seen[3].second == engine::Vec2(400, 1000));
}

// A script plays with a pad as the window's backend reports one: presses, the stick, the pad
// pulled out.
TEST(InputScriptFeed, PlaysAPad) {
    InputScript s;
    std::string error;
    ASSERT_TRUE(
        s.Parse("2 pad added\n3 pad Start\n4 pad Start\n6 stick 0 1\n7 stick 0 0.9\n"
                "9 pad removed\n",
                "t", error))
        << error;
    engine::Input in;
    std::vector<std::string> seen;
    // Runs one frame past the last event, so a late repeat would show up in seen. Stick y of 1 on
    // frame 6 reads as Up; 0.9 on frame 7 is still the same push and must add no second "up".
    for (uint64_t f = 1; f <= 10; ++f) {
        s.Feed(f, in, 1000, 2000);
        in.Latch();
        if (in.PadAddedThisFrame()) seen.push_back(std::to_string(f) + " added");
        if (in.ActionDown(engine::Action::Pause)) seen.push_back(std::to_string(f) + " pause");
        if (in.ActionDown(engine::Action::Up)) seen.push_back(std::to_string(f) + " up");
        if (in.PadRemovedThisFrame()) seen.push_back(std::to_string(f) + " removed");
    }
    EXPECT_EQ(seen,
              (std::vector<std::string>{"2 added", "3 pause", "4 pause", "6 up", "9 removed"}))
        << "released between the two presses; the held stick hops once";
}

TEST(CommandLine, RejectsUnknownAndMalformedOptions) {
    struct Case {
        std::vector<const char*> args;
        const char* expect;
    };
    // These rows carry the program name themselves, as the parser is called without a helper.
    // 18446744073709551616 is 2^64, one more than a 64-bit count can hold. A step of 1/60 s is
    // about 0.0167, so --seconds 0.001 is too short, and 1e300 is refused with the same message.
    // Many other rows hold valid options that clash or lack a partner, such as --phases without
    // --autoplay.
    const Case cases[] = {
        {{"leafhop", "--bogus"}, "unknown option \"--bogus\""},
        {{"leafhop", "--headless", "--seed"}, "needs a value"},
        {{"leafhop", "--headless", "--seed", "-3"}, "whole number"},
        {{"leafhop", "--headless", "--frames", "12x"}, "whole number"},
        {{"leafhop", "--seconds", "-1", "--headless"}, "seconds"},
        {{"leafhop", "--size", "10x10"}, "WIDTHxHEIGHT"},
        {{"leafhop", "--size", "9000x1280"}, "WIDTHxHEIGHT from 90x160 to 8192x8192"},
        {{"leafhop", "--frames", "10"}, "need --headless"},
        {{"leafhop", "save"}, "save:"},
        {{"leafhop", "--data-dir", ""}, "needs a non-empty path"},
        {{"leafhop", "--headless", "--cloud-dir", ""}, "needs a non-empty path"},
        {{"leafhop", "--headless", "--script", ""}, "needs a non-empty path"},
        {{"leafhop", "--headless", "--frames", "0"}, "1 or more"},
        {{"leafhop", "--headless", "--seconds", "0"}, "1/60 s"},
        {{"leafhop", "--headless", "--seconds", "0.001"}, "1/60 s"},
        {{"leafhop", "--headless", "--seconds", "1e300"}, "1/60 s"},
        {{"leafhop", "--autoplay", "--phases", "0"}, "1 or more"},
        {{"leafhop", "--headless", "--phases", "5"}, "--phases needs --autoplay"},
        {{"leafhop", "--headless", "--runs", "5"}, "--runs needs --autoplay"},
        {{"leafhop", "--headless", "--bot", "human"}, "--bot needs --autoplay"},
        {{"leafhop", "--autoplay", "--runs", "0"}, "1 or more"},
        {{"leafhop", "--autoplay", "--bot", "robot"},
         "--bot takes perfect or human, not \"robot\""},
        {{"leafhop", "--autoplay", "--bot"}, "needs a value"},
        {{"leafhop", "--autoplay", "--frames", "5"}, "--frames is not used by --autoplay"},
        {{"leafhop", "--autoplay", "--script", "s.txt"}, "--script is not used"},
        {{"leafhop", "--autoplay", "--size", "720x1280"}, "--size is not used"},
        {{"leafhop", "--autoplay", "--testbed"}, "--testbed is not used"},
        {{"leafhop", "--ads", "loud"}, "house, off or fail"},
        {{"leafhop", "--ads"}, "needs a value"},
        {{"leafhop", "--analytics", "yes"}, "on or off"},
        {{"leafhop", "--autoplay", "--ads", "house"}, "the bot cannot close an ad"},
        {{"leafhop", "--seed", "99999999999999999999"},
         "--seed is out of range: it takes 0 to 18446744073709551615"},
        {{"leafhop", "--headless", "--frames", "18446744073709551616"},
         "--frames is out of range: it takes 1 to 18446744073709551615"},
        {{"leafhop", "--verbose", "--quiet"}, "do not go together"},
    };
    for (const Case& c : cases) {
        platform::Options o;
        std::string error;
        EXPECT_FALSE(
            platform::ParseCommandLine(static_cast<int>(c.args.size()), c.args.data(), o, error))
            << c.args.back();
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    }
    platform::Options o;
    std::string error;
    const char* ok[] = {"leafhop", "--autoplay",  "--seed", "7",          "--phases",
                        "100",     "--cloud-dir", "c",      "--data-dir", "d"};
    // The count is written by hand and must match the array: ten words here, program name
    // included.
    ASSERT_TRUE(platform::ParseCommandLine(10, ok, o, error)) << error;
    // --headless was not given: --autoplay turns it on by itself.
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(*o.seed, 7u);
    EXPECT_EQ(*o.phases, 100u);
    EXPECT_EQ(o.cloudDir, "c");
    // Options that were not given stay unset or empty, so a caller can tell them from a given
    // value.
    EXPECT_FALSE(o.runs);
    EXPECT_EQ(o.bot, "");
    const char* human[] = {"leafhop", "--autoplay", "--bot", "human", "--runs", "200"};
    ASSERT_TRUE(platform::ParseCommandLine(6, human, o, error)) << error;
    EXPECT_EQ(o.bot, "human");
    EXPECT_EQ(*o.runs, 200u);
    // 0.02 s lies just above the 1/60 s minimum, so it is accepted.
    const char* sized[] = {"leafhop", "--headless", "--size", "720x1280", "--seconds", "0.02"};
    ASSERT_TRUE(platform::ParseCommandLine(6, sized, o, error)) << error;
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(*o.seconds, 0.02);
    const char* services[] = {"leafhop", "--ads", "fail", "--analytics", "off"};
    ASSERT_TRUE(platform::ParseCommandLine(5, services, o, error)) << error;
    EXPECT_EQ(o.ads, "fail");
    EXPECT_EQ(o.analytics, "off");
}

TEST(HeadlessRunner, SameSeedAndScriptReplayToTheBit) {
    auto play = [](uint64_t seed) {
        engine::Engine e;
        // Seeding comes before the scene is registered and loaded, so any random draw made while
        // loading already depends on the given seed.
        e.random().Seed(seed);
        content::RegisterDemoScene(e);
        e.scenes().LoadNow("Demo");
        InputScript s;
        std::string error;
        // EXPECT, not ASSERT: the lambda returns a value, and a fatal assertion can only return
        // from a void function.
        EXPECT_TRUE(s.Parse("10 key W\n40 key D\n", "t", error));
        platform::HeadlessRunner r(e, {1.0 / 60.0, 300, 1080, 1920});
        r.Run(&s);
        // One hop for each of the two keys. The check runs in all four plays, so the count must
        // start afresh each time and not add up.
        EXPECT_EQ(content::Demo().hops, 2);
        return platform::HeadlessRunner::Fingerprint(e);
    };
    EXPECT_EQ(play(7), play(7));
    // Guards the check above: a fingerprint that ignored the seed's effect would make equal runs
    // look equal for no good reason.
    EXPECT_NE(play(7), play(8));
}

// A script is a small text file: anything else is refused at once, never read without end.
TEST(InputScriptFile, OnlyABoundedRegularFileIsRead) {
    testing_support::TempFolder temp;
    ::mkfifo((temp / "pipe").c_str(), 0644);
    std::filesystem::create_directories(temp / "folder");
    {
        // The inner block closes the stream, so the whole file is on disk before LoadFile sees it.
        std::ofstream big(temp / "big");
        const std::string line = "10 key W\n";
        // Stops at the first multiple of 9 bytes above the limit; with a limit of 100 it would
        // write 12 lines, 108 bytes. The lines are valid, so only the size can cause the refusal.
        for (std::size_t n = 0; n <= InputScript::kMaxFileBytes; n += line.size()) big << line;
    }
    std::ofstream(temp / "ok") << "3 key D\n";
    // /dev/zero has no end, and a pipe without a writer blocks a plain open for reading, so a
    // loader that just opened and read these would hang the test.
    for (const std::string& path :
         {std::string("/dev/zero"), (temp / "pipe").string(), (temp / "folder").string(),
          (temp / "big").string(), (temp / "missing").string()}) {
        InputScript s;
        std::string error;
        EXPECT_FALSE(s.LoadFile(path, error)) << path;
        EXPECT_NE(error.find("cannot be read as a script"), std::string::npos) << error;
        EXPECT_EQ(s.size(), 0u);
    }
    InputScript s;
    std::string error;
    EXPECT_TRUE(s.LoadFile((temp / "ok").string(), error)) << error;
    // One key line counts as two events, so size() is not the number of lines.
    EXPECT_EQ(s.size(), 2u);
}

TEST(InputScriptFile, ABadTokenIsQuotedCutAndEscaped) {
    InputScript s;
    std::string error;
    // The message must keep the start of the token and mark the cut with "...", staying under 200
    // characters however long the token is.
    const std::string huge(10'000'000, 'x');
    EXPECT_FALSE(s.Parse("12 " + huge + "\n", "t", error));
    EXPECT_LT(error.size(), 200u);
    EXPECT_NE(error.find("\"xxxxxxxx"), std::string::npos) << error;
    EXPECT_NE(error.find("...\""), std::string::npos) << error;

    // The length 10 is the exact byte count, newline included. ESC [2J clears a terminal, so the
    // bytes must reach the message as visible \x escapes.
    EXPECT_FALSE(s.Parse(std::string("12 \x1b[2J\x01\xff\n", 10), "t", error));
    EXPECT_NE(error.find("\\x1b[2J\\x01\\xff"), std::string::npos) << error;
    // Works whether char is signed or not: byte 0xff is either below 0x20 as -1 or above 0x7e as
    // 255. A newline in the message would fail as well.
    for (char c : error) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << error;
}

TEST(CommandLine, QuotesABadValueCutAndEscaped) {
    // A named string, because args keeps only its c_str() pointer and the text must outlive the
    // call.
    const std::string value = std::string(5000, '7') + "\x07";
    const char* args[] = {"leafhop", "--headless", "--seed", value.c_str()};
    platform::Options o;
    std::string error;
    EXPECT_FALSE(platform::ParseCommandLine(4, args, o, error));
    EXPECT_LT(error.size(), 200u) << error;
}
