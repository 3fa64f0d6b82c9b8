#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "host/audio/AudioSource.h"
#include "host/audio/ClipLibrary.h"
#include "host/audio/sdl/SdlAudioOutput.h"
#include "tests/storage/TempFolder.h"
#include "tests/support/LogLines.h"

namespace {

// SDL's dummy driver mixes in real time without a sound card, so playing can be observed.
class SdlAudioTest : public ::testing::Test {
  protected:
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }

    audio::ClipLibrary clips{LEAFHOP_CONTENT_DIR "/sounds"};
};

TEST_F(SdlAudioTest, SourcePlaysStopsAndLoops) {
    auto out = audio::SdlAudioOutput::Open();
    ASSERT_EQ(out->Name(), "sdl");
    audio::AudioSource effect(out);
    effect.SetClip(clips.Load("Move"));
    effect.SetPitch(1.5f);
    effect.Play();
    EXPECT_TRUE(effect.IsPlaying());
    effect.Stop();
    EXPECT_FALSE(effect.IsPlaying());

    audio::AudioSource coin(out);
    coin.SetClip(clips.Load("CollectCoin"));
    coin.Play();
    // The clip is about a quarter of a second; it ends by itself.
    for (int i = 0; i < 100 && coin.IsPlaying(); ++i) SDL_Delay(10);
    EXPECT_FALSE(coin.IsPlaying());

    audio::AudioSource music(out);
    music.SetClip(clips.Load("Move"));  // short, so a loop shows within the wait
    music.SetLoop(true);
    music.SetMute(true);
    music.Play();
    SDL_Delay(300);
    EXPECT_TRUE(music.IsPlaying());  // muted music keeps going
}

TEST_F(SdlAudioTest, NoSoundDeviceIsSilentWithOneLogLine) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    engine::LogCapture log;
    auto out = audio::SdlAudioOutput::Open();
    EXPECT_EQ(out->Name(), "headless");
    EXPECT_EQ(testsupport::LinesWith(log, "No sound device"), 1);
    audio::AudioSource s(out);
    s.SetClip(clips.Load("Popup"));
    s.Play();  // nothing breaks
}

// ALSA's library prints each step of a failed device search itself; only our line is left.
TEST_F(SdlAudioTest, ALibraryThatFindsNoDevicePrintsNothingOfItsOwn) {
    testing_support::TempFolder folder;
    // As on a machine without a card: the default device names one that is not there.
    std::ofstream(folder / "asound.conf") << "pcm.!default { @func refer name \"pcm.nosuch\" }\n";
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("ALSA_CONFIG_PATH", (folder / "asound.conf").c_str(), 1);
    engine::LogCapture log;
    ::testing::internal::CaptureStderr();
    auto out = audio::SdlAudioOutput::Open();
    const std::string printed = ::testing::internal::GetCapturedStderr();
    unsetenv("ALSA_CONFIG_PATH");
    EXPECT_EQ(out->Name(), "headless");
    EXPECT_EQ(printed, "");
    EXPECT_EQ(testsupport::LinesWith(log, "No sound device"), 1) << log.text();
}

}  // namespace
