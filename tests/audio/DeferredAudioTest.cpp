#include <gtest/gtest.h>

#include "host/audio/AudioSource.h"
#include "host/audio/DeferredAudio.h"
#include "host/audio/HeadlessAudio.h"

namespace {

audio::ClipPtr Sound(const char* name, std::size_t samples = 4410) {
    auto c = std::make_shared<audio::Clip>();
    c->name = name;
    c->samples.assign(samples, 0.5f);
    return c;
}

class DeferredAudioTest : public ::testing::Test {
  protected:
    std::shared_ptr<audio::DeferredAudio> waiting = std::make_shared<audio::DeferredAudio>();
    std::shared_ptr<audio::HeadlessAudio> device = std::make_shared<audio::HeadlessAudio>();
};

// Before the first touch: the music asked for (muted or not) and a hop's sound.
TEST_F(DeferredAudioTest, TheDeviceGetsTheMusicWithItsLevelButNoLateEffects) {
    audio::AudioSource music(waiting);
    music.SetClip(Sound("MenuMusic", 44100));
    music.SetLoop(true);
    music.SetVolume(0.4f);
    music.SetMute(true);  // sound switched off in the settings
    music.Play();
    audio::AudioSource hop(waiting);
    hop.SetClip(Sound("Move"));
    hop.Play();
    audio::AudioSource stopped(waiting);
    stopped.SetClip(Sound("Loop", 44100));
    stopped.SetLoop(true);
    stopped.Play();
    stopped.Stop();
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_FALSE(hop.IsPlaying());
    EXPECT_EQ(waiting->Name(), "waiting");

    waiting->Connect(device);
    ASSERT_EQ(device->History().size(), 1u);
    const auto& played = device->History()[0];
    EXPECT_EQ(played.clip, "MenuMusic");
    EXPECT_TRUE(played.loop);
    EXPECT_TRUE(played.muted);
    EXPECT_FLOAT_EQ(played.volume, 0.4f);
    EXPECT_EQ(waiting->StartsOnDevice(), 1u);
    EXPECT_EQ(waiting->Name(), "headless");

    // The switch turned on again reaches the device's voice.
    music.SetMute(false);
    EXPECT_FALSE(device->MutedOf(device->History()[0].voice));
    hop.Play();
    EXPECT_TRUE(hop.IsPlaying());
    EXPECT_EQ(device->History().back().clip, "Move");
    EXPECT_EQ(waiting->StartsOnDevice(), 2u);
}

TEST_F(DeferredAudioTest, VoicesOpenedAndClosedOnEitherSideOfTheSwitchStayApart) {
    auto early = std::make_unique<audio::AudioSource>(waiting);
    audio::AudioSource kept(waiting);
    early.reset();  // its voice is free again before the device comes
    waiting->Connect(device);
    audio::AudioSource late(waiting);
    kept.SetClip(Sound("Rescue"));
    late.SetClip(Sound("Popup"));
    kept.Play();
    late.Play();
    ASSERT_EQ(device->History().size(), 2u);
    EXPECT_NE(device->History()[0].voice, device->History()[1].voice);
    late.Stop();
    EXPECT_TRUE(kept.IsPlaying());
    EXPECT_FALSE(late.IsPlaying());
    // A second device is no switch: the first keeps the voices.
    auto other = std::make_shared<audio::HeadlessAudio>();
    waiting->Connect(other);
    kept.Play();
    EXPECT_TRUE(other->History().empty());
    EXPECT_EQ(device->History().size(), 3u);
}

}  // namespace
