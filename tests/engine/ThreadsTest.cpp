#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "host/audio/ClipLibrary.h"
#include "host/engine/Threads.h"

namespace {

// The browser page has no threads: what the desktop hands to workers runs where it is asked
// for, with the same result. Each case runs once with threads and once without.
class ThreadsTest : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override { engine::SetThreadsAvailable(GetParam()); }
    void TearDown() override { engine::SetThreadsAvailable(true); }
};

TEST_P(ThreadsTest, WorkAsideRunsOnAWorkerOnlyWhereThereAreThreads) {
    const std::thread::id caller = std::this_thread::get_id();
    std::future<std::thread::id> ranOn =
        engine::RunAside([] { return std::this_thread::get_id(); });
    if (!GetParam()) {
        // Already done before anyone waits: a page's frame must never block on it.
        ASSERT_EQ(ranOn.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    }
    EXPECT_EQ(ranOn.get() == caller, !GetParam());
    bool done = false;
    engine::RunAside([&done] { done = true; }).get();
    EXPECT_TRUE(done);
    EXPECT_EQ(engine::HelperThreads(5), GetParam() ? 5u : 0u);
}

TEST_P(ThreadsTest, LongMusicIsMadeAtOnceWithoutThreadsAndSoundsTheSame) {
    constexpr const char* kRecipe =
        R"({"waveform": "triangle", "step": 0.2, "notes": "C5 E5 G5 C6 G5 E5 C5 -"})";
    audio::ClipLibrary now, background;
    background.MakeInBackgroundAbove(1.0);
    const audio::ClipPtr made = now.FromRecipe("Tune", kRecipe, "test");
    const audio::ClipPtr later = background.FromRecipe("Tune", kRecipe, "test");
    EXPECT_EQ(later->making.valid(), GetParam());
    if (later->making.valid()) later->making.wait();
    ASSERT_TRUE(later->Made());
    EXPECT_FALSE(later->Silent());
    EXPECT_EQ(later->samples, made->samples);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithout, ThreadsTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Threads" : "NoThreads"; });

}  // namespace
