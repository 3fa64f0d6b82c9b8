#include <gtest/gtest.h>

#include "host/audio/AudioSource.h"
#include "host/audio/ClipLibrary.h"
#include "host/audio/HeadlessAudio.h"

namespace {

audio::ClipPtr Tone(const char* name, std::size_t samples) {
    auto c = std::make_shared<audio::Clip>();
    c->name = name;
    c->samples.resize(samples);
    for (std::size_t i = 0; i < samples; ++i) c->samples[i] = static_cast<float>(i);
    return c;
}

class AudioSourceTest : public ::testing::Test {
  protected:
    std::shared_ptr<audio::HeadlessAudio> out = std::make_shared<audio::HeadlessAudio>();
};

TEST_F(AudioSourceTest, PlayRecordsClipAndSettings) {
    audio::AudioSource s(out);
    s.SetClip(Tone("Move", 4410));
    s.SetVolume(0.6f);
    s.SetPitch(1.25f);
    s.Play();
    ASSERT_EQ(out->History().size(), 1u);
    const auto& played = out->History()[0];
    EXPECT_EQ(played.clip, "Move");
    EXPECT_FLOAT_EQ(played.volume, 0.6f);
    EXPECT_FLOAT_EQ(played.pitch, 1.25f);
    EXPECT_NEAR(played.duration, 0.1 / 1.25, 1e-4);  // resampled: higher is shorter
    EXPECT_TRUE(s.IsPlaying());
    out->Advance(0.07);
    EXPECT_TRUE(s.IsPlaying());
    out->Advance(0.02);
    EXPECT_FALSE(s.IsPlaying());
}

TEST_F(AudioSourceTest, PlayingAgainRestartsAndStopSilences) {
    audio::AudioSource s(out);
    s.SetClip(Tone("CollectCoin", 4410));
    s.Play();
    out->Advance(0.08);
    s.Play();
    out->Advance(0.08);
    EXPECT_TRUE(s.IsPlaying());  // restarted, so 0.08 s of 0.1 s in
    s.Stop();
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_EQ(out->History().size(), 2u);
}

TEST_F(AudioSourceTest, MuteAppliesToTheSoundAlreadyPlaying) {
    audio::AudioSource music(out);
    music.SetClip(Tone("MenuMusic", 44100));
    music.SetLoop(true);
    music.Play();
    music.SetMute(true);
    EXPECT_TRUE(out->MutedOf(0));
    out->Advance(100);
    EXPECT_TRUE(music.IsPlaying());  // a loop goes on, muted
    music.SetMute(false);
    EXPECT_FALSE(out->MutedOf(0));
    EXPECT_TRUE(out->History()[0].loop);
}

TEST_F(AudioSourceTest, SilentOrMissingClipPlaysNothing) {
    audio::AudioSource s(out);
    s.Play();  // no clip
    EXPECT_TRUE(out->History().empty());
    s.SetClip(Tone("Empty", 0));
    s.Play();
    EXPECT_FALSE(s.IsPlaying());
}

TEST_F(AudioSourceTest, SourcesHaveTheirOwnVoices) {
    auto a = std::make_unique<audio::AudioSource>(out);
    audio::AudioSource b(out);
    a->SetClip(Tone("Popup", 4410));
    b.SetClip(Tone("Death", 4410));
    a->Play();
    b.Play();
    EXPECT_NE(out->History()[0].voice, out->History()[1].voice);
    a.reset();  // closing a voice leaves the other playing
    EXPECT_TRUE(b.IsPlaying());
}

TEST(Pitched, ResamplesToTheRightLength) {
    audio::Clip c;
    for (int i = 0; i < 101; ++i) c.samples.push_back(static_cast<float>(i));
    const auto up = audio::Pitched(c, 2);
    ASSERT_EQ(up->samples.size(), 51u);
    EXPECT_FLOAT_EQ(up->samples[10], 20);
    const auto down = audio::Pitched(c, 0.5f);
    ASSERT_EQ(down->samples.size(), 201u);
    EXPECT_FLOAT_EQ(down->samples[3], 1.5f);  // interpolated
    EXPECT_FLOAT_EQ(down->samples.back(), 100);
}

}  // namespace

// A long headless run plays sounds for hours: what the output remembers stays bounded.
TEST(HeadlessAudioHistory, KeepsOnlyTheMostRecentStarts) {
    audio::HeadlessAudio out;
    const int voice = out.OpenVoice();
    audio::PlayRequest request;
    for (std::size_t i = 0; i < 10 * audio::HeadlessAudio::kHistoryLimit; ++i) {
        request.volume = static_cast<float>(i);
        out.Start(voice, request);
    }
    EXPECT_LE(out.History().size(), audio::HeadlessAudio::kHistoryLimit);
    EXPECT_GE(out.History().size(), audio::HeadlessAudio::kHistoryLimit / 2);
    EXPECT_EQ(out.History().back().volume,
              static_cast<float>(10 * audio::HeadlessAudio::kHistoryLimit - 1));
}

// The music is made on a worker in the window: what plays is what would have been made at
// once, and a Play asked for before it is ready starts when it is, not never.
TEST_F(AudioSourceTest, ALongClipMadeInTheBackgroundPlaysOnceMadeAndSoundsTheSame) {
    constexpr const char* kRecipe =
        R"({"waveform": "triangle", "step": 0.2, "notes": "C5 E5 G5 C6 G5 E5 C5 -"})";
    audio::ClipLibrary now, background;
    background.MakeInBackgroundAbove(1.0);
    const audio::ClipPtr made = now.FromRecipe("Tune", kRecipe, "test");
    const audio::ClipPtr later = background.FromRecipe("Tune", kRecipe, "test");
    ASSERT_TRUE(made->Made());
    ASSERT_TRUE(later->making.valid());

    audio::AudioSource s(out);
    s.SetClip(later);
    s.SetLoop(true);
    s.Play();
    // Asked for: it counts as playing, and it starts for real at the first update once made.
    EXPECT_TRUE(s.IsPlaying());
    later->making.wait();
    EXPECT_EQ(later->samples, made->samples);
    s.StartIfMade();
    ASSERT_FALSE(out->History().empty());
    EXPECT_EQ(out->History().back().clip, "Tune");
    const std::size_t starts = out->History().size();
    s.StartIfMade();  // started once, not at every frame
    EXPECT_EQ(out->History().size(), starts);
}

TEST_F(AudioSourceTest, AStopBeforeTheClipIsMadeMeansItNeverStarts) {
    audio::ClipLibrary background;
    background.MakeInBackgroundAbove(0.5);
    // A long tune: its making outlasts the few steps up to the stop, however fast the machine.
    std::string notes;
    for (int i = 0; i < 75; ++i) notes += "C5 E5 G5 C6 ";  // 90 s
    const audio::ClipPtr later = background.FromRecipe(
        "Tune", R"({"waveform": "sine", "step": 0.3, "notes": ")" + notes + R"("})", "test");
    audio::AudioSource s(out);
    s.SetClip(later);
    s.Play();
    s.Stop();
    later->making.wait();
    s.StartIfMade();
    EXPECT_TRUE(out->History().empty());
    EXPECT_FALSE(s.IsPlaying());
}
