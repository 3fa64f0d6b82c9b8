/*
 * Checks the audio component on engine objects against a headless output that records what was
 * started and on which voice. SetUp installs a process-wide audio system around that output, and
 * the tests share the output so they can read its history.
 */
#include <gtest/gtest.h>

#include "host/audio/AudioPlayer.h"
#include "host/audio/AudioSystem.h"
#include "host/audio/HeadlessAudio.h"
#include "host/engine/Engine.h"

namespace {

class AudioPlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto system = std::make_unique<audio::AudioSystem>(out);
        system->Clips().SetFolder(LEAFHOP_CONTENT_DIR "/sounds");
        audio::InstallSystem(std::move(system));
    }
    // The engines are local to the test bodies, so their players are gone before the system is
    // removed.
    void TearDown() override { audio::InstallSystem(nullptr); }

    std::shared_ptr<audio::HeadlessAudio> out = std::make_shared<audio::HeadlessAudio>();
};

TEST_F(AudioPlayerTest, CopiedObjectGetsItsOwnSourceWithTheSameSettings) {
    engine::Engine e;
    auto& manager = e.CreateObject("AudioManager");
    auto& player = manager.AddComponent<audio::AudioPlayer>();
    player.SetClip("Popup");
    player.SetVolume(0.4f);
    player.SetPitch(1.2f);

    auto& copy = e.Copy(manager);
    auto* other = copy.GetComponent<audio::AudioPlayer>();
    ASSERT_NE(other, nullptr);
    EXPECT_FLOAT_EQ(other->Volume(), 0.4f);
    EXPECT_FLOAT_EQ(other->Pitch(), 1.2f);
    // The clip itself is shared by both players; only the voices must differ, as checked below.
    EXPECT_EQ(other->GetClip(), player.GetClip());

    player.Play();
    other->Play();
    ASSERT_EQ(out->History().size(), 2u);
    EXPECT_EQ(out->History()[0].clip, "Popup");
    EXPECT_NE(out->History()[0].voice, out->History()[1].voice);
}

TEST_F(AudioPlayerTest, DestroyingTheObjectStopsItsSound) {
    engine::Engine e;
    auto& o = e.CreateObject("Speaker");
    auto& player = o.AddComponent<audio::AudioPlayer>();
    player.SetClip("MenuMusic");
    player.SetLoop(true);
    player.Play();
    // Read before the object is destroyed, since player is a dangling reference afterwards.
    const int voice = out->History().back().voice;
    EXPECT_TRUE(out->IsPlaying(voice));
    e.DestroyNow(o);
    EXPECT_FALSE(out->IsPlaying(voice));
}

TEST_F(AudioPlayerTest, MusicSourceLoops) {
    auto& music = audio::System().Music();
    music.SetClip(audio::System().Clips().Load("MenuMusic"));
    music.Play();
    EXPECT_TRUE(out->History().back().loop);
    // Compares addresses: repeated calls must return the same music source, not a fresh one.
    EXPECT_EQ(&music, &audio::System().Music());
}

}  // namespace
