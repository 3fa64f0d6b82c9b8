#include <gtest/gtest.h>

#include "content/DemoScene.h"
#include "host/engine/Engine.h"
#include "host/platform/CommandLine.h"
#include "host/platform/HeadlessRunner.h"
#include "host/platform/InputScript.h"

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
INSTANTIATE_TEST_SUITE_P(Lines, MalformedScript,
                         ::testing::Values(BadLine{"x key W", "not a frame number"},
                                           BadLine{"0 key W", "not a frame number"},
                                           BadLine{"12", "missing"},
                                           BadLine{"12 key Q", "key W|A|S|D"},
                                           BadLine{"12 touch began 10", "touch began"},
                                           BadLine{"12 touch pressed 1 2", "touch began"},
                                           BadLine{"12 swipe sideways", "not a direction"},
                                           BadLine{"12 swipe up -4", "positive"},
                                           BadLine{"12 tap 1 nan", "tap <x> <y>"},
                                           BadLine{"12 jump", "unknown event"}));

TEST(InputScriptFeed, DeliversEventsOnTheirFrames) {
    InputScript s;
    std::string error;
    ASSERT_TRUE(s.Parse("3 key D\n5 swipe left 100\n", "t", error)) << error;
    engine::Input in;
    std::vector<std::pair<int, engine::Vec2>> seen;
    for (uint64_t f = 1; f <= 8; ++f) {
        s.Feed(f, in, 1000, 2000);
        in.Latch();
        if (in.KeyDown(engine::Key::D)) seen.push_back({static_cast<int>(f), {}});
        for (const auto& t : in.touches()) seen.push_back({static_cast<int>(f), t.position});
    }
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].first, 3);
    EXPECT_EQ(seen[1].first, 5);
    EXPECT_TRUE(seen[1].second == engine::Vec2(500, 1000)) << "a swipe starts at the centre";
    EXPECT_TRUE(seen[3].second == engine::Vec2(400, 1000));
}

TEST(CommandLine, RejectsUnknownAndMalformedOptions) {
    struct Case {
        std::vector<const char*> args;
        const char* expect;
    };
    const Case cases[] = {
        {{"leafhop", "--bogus"}, "unknown option \"--bogus\""},
        {{"leafhop", "--headless", "--seed"}, "needs a value"},
        {{"leafhop", "--headless", "--seed", "-3"}, "whole number"},
        {{"leafhop", "--headless", "--frames", "12x"}, "whole number"},
        {{"leafhop", "--seconds", "-1", "--headless"}, "seconds"},
        {{"leafhop", "--size", "10x10"}, "WIDTHxHEIGHT"},
        {{"leafhop", "--frames", "10"}, "need --headless"},
        {{"leafhop", "save"}, "save:"},
        {{"leafhop", "--ads", "loud"}, "house, off or fail"},
        {{"leafhop", "--ads"}, "needs a value"},
        {{"leafhop", "--analytics", "yes"}, "on or off"},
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
    const char* ok[] = {"leafhop",  "--autoplay", "--seed", "7",
                        "--phases", "100",        "--size", "720x1280"};
    ASSERT_TRUE(platform::ParseCommandLine(8, ok, o, error)) << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(*o.seed, 7u);
    EXPECT_EQ(*o.phases, 100u);
    EXPECT_EQ(o.width, 720);
    const char* services[] = {"leafhop", "--ads", "fail", "--analytics", "off"};
    ASSERT_TRUE(platform::ParseCommandLine(5, services, o, error)) << error;
    EXPECT_EQ(o.ads, "fail");
    EXPECT_EQ(o.analytics, "off");
}

TEST(HeadlessRunner, SameSeedAndScriptReplayToTheBit) {
    auto play = [](uint64_t seed) {
        engine::Engine e;
        e.random().Seed(seed);
        content::RegisterDemoScene(e);
        e.scenes().LoadNow("Demo");
        InputScript s;
        std::string error;
        EXPECT_TRUE(s.Parse("10 key W\n40 key D\n", "t", error));
        platform::HeadlessRunner r(e, {1.0 / 60.0, 300, 1080, 1920});
        r.Run(&s);
        EXPECT_EQ(content::Demo().hops, 2);
        return platform::HeadlessRunner::Fingerprint(e);
    };
    EXPECT_EQ(play(7), play(7));
    EXPECT_NE(play(7), play(8));
}
