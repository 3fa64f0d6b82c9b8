/*
 * Runs ui::AudioManager against an audio system whose output is headless, and judges it by the
 * voices that output records. The fixture installs the system, creates the MainManager that holds
 * the sound setting, and offers a helper that builds a manager from a list of sounds. A test then
 * calls Play or ToggleMute and reads the history, the mute state of a voice or the captured log.
 * The system has to be installed before a manager is built, and it is taken out again after the
 * test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "host/audio/AudioSystem.h"
#include "host/audio/HeadlessAudio.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "progress/MainManager.h"
#include "tests/support/LogLines.h"
#include "ui/AudioManager.h"

namespace {

// A short clip whose name tells which sound entry played it.
audio::ClipPtr ClipNamed(const std::string& name) {
    auto clip = std::make_shared<audio::Clip>();
    clip->name = name;
    clip->samples.assign(4410, 0.1f);  // 0.1 s
    return clip;
}

ui::Sound SoundOf(const std::string& name, const std::string& clip, float volume = 1.f,
                  float pitch = 1.f) {
    ui::Sound s;
    s.name = name;
    s.clip = ClipNamed(clip);
    s.volume = volume;
    s.pitch = pitch;
    return s;
}

class AudioManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The system is installed for the whole process, so TearDown must remove it or it would
        // leak into the next test. The fixture keeps its own share of the output to read the
        // history later.
        audio::InstallSystem(std::make_unique<audio::AudioSystem>(out));
        state = &e.CreateObject("MainManager").AddComponent<progress::MainManager>();
        state->isSoundOn = true;
    }
    void TearDown() override { audio::InstallSystem(nullptr); }

    ui::AudioManager& Manager(std::vector<ui::Sound> sounds) {
        engine::SceneObject& o = e.CreateObject("AudioManager");
        // The object stays inactive until its sounds are filled in. The sources are expected right
        // after this helper returns, with no frame run, so the list has to be complete before the
        // object is switched on.
        o.SetActive(false);
        auto& m = o.AddComponent<ui::AudioManager>();
        m.sounds = std::move(sounds);
        o.SetActive(true);
        return m;
    }
    // Clip names in the order they were started; a sound played twice appears twice.
    std::vector<std::string> Played() const {
        std::vector<std::string> names;
        for (const auto& p : out->History()) names.push_back(p.clip);
        return names;
    }

    std::shared_ptr<audio::HeadlessAudio> out = std::make_shared<audio::HeadlessAudio>();
    engine::Engine e;
    progress::MainManager* state = nullptr;
};

TEST_F(AudioManagerTest, EverySoundGetsItsOwnSourceWithItsSettingsAndOnlyTheMusicLoops) {
    auto& m = Manager({SoundOf("Move", "move", 0.5f, 1.5f), SoundOf("MenuMusic", "music", 0.3f)});
    ASSERT_TRUE(m.sounds[0].source.alive());
    ASSERT_TRUE(m.sounds[1].source.alive());
    // Two sounds sharing one source would overwrite each other's volume, pitch and loop flag.
    EXPECT_NE(m.sounds[0].source.Get(), m.sounds[1].source.Get());
    EXPECT_FLOAT_EQ(m.sounds[0].source->Volume(), 0.5f);
    EXPECT_FLOAT_EQ(m.sounds[0].source->Pitch(), 1.5f);
    EXPECT_FALSE(m.sounds[0].source->Loop());
    EXPECT_TRUE(m.sounds[1].source->Loop());
    EXPECT_TRUE(out->History().empty()) << "nothing plays until asked";
}

struct SettingCase {
    const char* label;
    bool soundOn;
    const char* name;
    bool plays;
    bool mutedAfter;  // isMute after the call
};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const SettingCase& c, std::ostream* os) {
    *os << c.label;
}

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class AudioSettingTest : public AudioManagerTest,
                         public ::testing::WithParamInterface<SettingCase> {};

TEST_P(AudioSettingTest, EffectsObeyTheSettingAndTheMusicAlwaysStarts) {
    const SettingCase& c = GetParam();
    auto& m = Manager({SoundOf("Popup", "popup"), SoundOf("MenuMusic", "music")});
    // The setting changes after the manager is built, so the result shows what Play itself reads.
    state->isSoundOn = c.soundOn;
    m.Play(c.name);
    EXPECT_EQ(!out->History().empty(), c.plays);
    EXPECT_EQ(m.isMute, c.mutedAfter);
    if (std::string(c.name) == "MenuMusic") {
        ASSERT_EQ(out->History().size(), 1u);
        // With the sound off the music still gets a voice, only a muted one, so it can be made
        // audible later without a new start.
        EXPECT_EQ(out->History()[0].muted, !c.soundOn) << "music is muted, not stopped";
        EXPECT_TRUE(out->History()[0].loop);
        EXPECT_EQ(m.music.name, "MenuMusic");
    }
}

// The last row shows that isMute follows the setting even when the name matches no sound, so the
// update does not depend on finding one.
INSTANTIATE_TEST_SUITE_P(
    Cases, AudioSettingTest,
    ::testing::Values(SettingCase{"EffectWithSoundOn", true, "Popup", true, false},
                      SettingCase{"EffectWithSoundOff", false, "Popup", false, true},
                      SettingCase{"MusicWithSoundOn", true, "MenuMusic", true, false},
                      SettingCase{"MusicWithSoundOff", false, "MenuMusic", true, true},
                      SettingCase{"UnknownWithSoundOff", false, "Nope", false, true}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(AudioManagerTest, OfTwoSoundsWithOneNameTheFirstAlwaysPlays) {
    auto& m = Manager({SoundOf("Move", "first"), SoundOf("Move", "second")});
    m.Play("Move");
    m.Play("Move");
    EXPECT_EQ(Played(), (std::vector<std::string>{"first", "first"}));
}

TEST_F(AudioManagerTest, AnUnknownNameLogsAndPlaysNothing) {
    auto& m = Manager({SoundOf("Move", "move")});
    engine::LogCapture log;
    // "move" is the clip's name here; the sound entry is called "Move", so neither the case nor
    // the clip name may produce a match.
    m.Play("move");  // names match exactly
    m.Play("");
    EXPECT_EQ(testsupport::LinesWith(log, "Sound is not found"), 2);
    EXPECT_TRUE(out->History().empty());
}

TEST_F(AudioManagerTest, PlayingAnEffectAgainRestartsItOnTheSameVoice) {
    auto& m = Manager({SoundOf("CollectCoin", "coin")});
    m.Play("CollectCoin");
    out->Advance(0.05);
    m.Play("CollectCoin");
    ASSERT_EQ(out->History().size(), 2u);
    EXPECT_EQ(out->History()[0].voice, out->History()[1].voice);
    // The clip lasts 0.1 s. The first start would end at 0.10, the restart at 0.05 + 0.10 = 0.15,
    // and the clock now stands at 0.13, so a voice still playing proves the restart.
    out->Advance(0.08);  // past the first start's end, not the second's
    EXPECT_TRUE(out->IsPlaying(out->History()[1].voice));
}

TEST_F(AudioManagerTest, ToggleMuteFlipsTheMusicWhilePlaying) {
    auto& m = Manager({SoundOf("MenuMusic", "music")});
    m.Play("MenuMusic");
    const int voice = out->History().back().voice;
    EXPECT_FALSE(out->MutedOf(voice));
    m.ToggleMute();
    EXPECT_TRUE(m.isMute);
    EXPECT_TRUE(out->MutedOf(voice));
    // Muting must leave the voice running; otherwise the second toggle would have nothing to bring
    // back.
    EXPECT_TRUE(out->IsPlaying(voice));
    m.ToggleMute();
    EXPECT_FALSE(out->MutedOf(voice));
}

TEST_F(AudioManagerTest, EachPlayReadsTheSettingAfresh) {
    auto& m = Manager({SoundOf("Popup", "popup")});
    m.Play("Popup");
    state->isSoundOn = false;
    m.Play("Popup");
    state->isSoundOn = true;
    m.Play("Popup");
    // The first and third calls play and the middle one does not, which a setting remembered from
    // the first call would get wrong.
    EXPECT_EQ(Played().size(), 2u);
}

}  // namespace
