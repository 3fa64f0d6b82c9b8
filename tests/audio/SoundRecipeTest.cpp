/*
 * Follows a sound from its JSON recipe to samples: ParseRecipe turns text into tones or an error,
 * Synthesize turns tones into a clip, and ClipLibrary does both for files in a folder and
 * remembers the result by name. Tables of good and bad recipes pin down the parser, and counted
 * zero crossings check the pitch without comparing samples. The last test loads the shipped
 * sounds, so a broken content file fails here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "host/audio/ClipLibrary.h"
#include "host/audio/SoundRecipe.h"
#include "tests/support/LogLines.h"

namespace {

// The recipe with the clip length in seconds and the number of tones it must parse to; rests do
// not count as tones.
struct LengthCase {
    const char* name;
    const char* recipe;
    double seconds;
    std::size_t tones;
};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const LengthCase& c, std::ostream* os) {
    *os << c.name;
}

class RecipeLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(RecipeLength, ClipLastsAsLongAsTheRecipe) {
    audio::SoundRecipe recipe;
    std::string error;
    ASSERT_TRUE(audio::ParseRecipe(GetParam().recipe, recipe, error)) << error;
    EXPECT_EQ(recipe.tones.size(), GetParam().tones);
    const audio::Clip clip = audio::Synthesize(recipe, 44100);
    EXPECT_EQ(clip.samples.size(),
              static_cast<std::size_t>(std::llround(GetParam().seconds * 44100)));
    EXPECT_NEAR(clip.Duration(), GetParam().seconds, 1.0 / 44100);
    // ASSERT ends the loop at the first sample out of range, instead of reporting thousands of
    // them.
    for (float s : clip.samples) ASSERT_LE(std::abs(s), 1.f);
}

INSTANTIATE_TEST_SUITE_P(
    Recipes, RecipeLength,
    ::testing::Values(
        LengthCase{"OneTone", R"({"waveform":"square","frequency":520,"duration":0.25})", 0.25, 1},
        LengthCase{"Defaults", R"({})", 0.2, 1},
        LengthCase{
            "ChainedTones",
            R"({"waveform":"sine","tones":[{"duration":0.1},{"duration":0.05,"note":"E5"}]})", 0.15,
            2},
        LengthCase{"LayeredTones",
                   R"({"tones":[{"duration":0.3},{"at":0,"duration":0.1,"waveform":"noise"}]})",
                   0.3, 2},
        LengthCase{"Tune", R"({"notes":"C5 E5 - G5","step":0.5,"noteLength":1})", 2.0, 3}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadCase {
    const char* name;
    const char* recipe;
    const char* reason;  // fragment of the error
};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

class BadRecipe : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadRecipe, IsRejectedWithAReason) {
    audio::SoundRecipe recipe;
    std::string error;
    EXPECT_FALSE(audio::ParseRecipe(GetParam().recipe, recipe, error));
    // A failed parse must leave no tones behind, even where good ones came first, as the C5 before
    // H9 does.
    EXPECT_TRUE(recipe.tones.empty());
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

// In TooLong the second tone starts at 100 and lasts 30, so the whole sound would end at 130
// seconds.
INSTANTIATE_TEST_SUITE_P(
    Recipes, BadRecipe,
    ::testing::Values(BadCase{"NotJson", "{waveform: square", "not valid JSON"},
                      BadCase{"NotAnObject", "[1, 2]", "not an object"},
                      BadCase{"UnknownWave", R"({"waveform":"kazoo"})", "waveform"},
                      BadCase{"TextNumber", R"({"duration":"long"})", "duration"},
                      BadCase{"NegativeDuration", R"({"duration":-1})", "duration"},
                      BadCase{"HugeDuration", R"({"duration":1e9})", "duration"},
                      BadCase{"ZeroFrequency", R"({"frequency":0})", "frequency"},
                      BadCase{"LoudVolume", R"({"volume":3})", "volume"},
                      BadCase{"SustainAboveOne", R"({"envelope":{"sustain":2}})", "sustain"},
                      BadCase{"EmptyTones", R"({"tones":[]})", "tones"},
                      BadCase{"BadNote", R"({"notes":"C5 H9"})", "H9"},
                      BadCase{"OnlyRests", R"({"notes":"- -"})", "no note"},
                      BadCase{"TooLong", R"({"tones":[{"duration":30},{"at":100,"duration":30}]})",
                              "longer"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Synthesize, SineHasItsPitchAndSweepsUp) {
    // Counts sign changes between neighbouring samples from one index up to, but not including,
    // another. Zero counts as positive, so a silent stretch adds nothing.
    auto crossings = [](const audio::Clip& c, std::size_t from, std::size_t to) {
        int n = 0;
        for (std::size_t i = from + 1; i < to; ++i) {
            if ((c.samples[i - 1] < 0) != (c.samples[i] < 0)) ++n;
        }
        return n;
    };
    audio::SoundRecipe steady, sweep;
    std::string error;
    ASSERT_TRUE(audio::ParseRecipe(
        R"({"waveform":"sine","frequency":440,"duration":1,"envelope":{"sustain":1}})", steady,
        error));
    ASSERT_TRUE(audio::ParseRecipe(
        R"({"waveform":"sine","frequency":200,"frequencyEnd":800,"duration":1})", sweep, error));
    const auto a = audio::Synthesize(steady);
    // A sine crosses zero twice a cycle: 440 Hz for one second gives 880, with a little room for
    // the ends.
    EXPECT_NEAR(crossings(a, 0, a.samples.size()), 880, 4);
    const auto b = audio::Synthesize(sweep);
    const std::size_t tenth = b.samples.size() / 10;
    // If the sweep is even, the first tenth averages 230 Hz and the ninth 710 Hz, about 46
    // crossings against 142, so a factor of three still holds.
    EXPECT_LT(crossings(b, 0, tenth) * 3, crossings(b, 8 * tenth, 9 * tenth));
    // The envelope starts and ends in silence: no click.
    EXPECT_NEAR(b.samples.front(), 0, 1e-3);
    EXPECT_NEAR(b.samples.back(), 0, 0.02);
}

TEST(NoteFrequency, NamesToHertz) {
    EXPECT_FLOAT_EQ(audio::NoteFrequency("A4"), 440);
    // C5 lies three semitones above A4: 440 * 2^(3/12) = 523.25.
    EXPECT_NEAR(audio::NoteFrequency("C5"), 523.25f, 0.01f);
    EXPECT_NEAR(audio::NoteFrequency("C#5"), audio::NoteFrequency("Db5"), 1e-3f);
    EXPECT_FLOAT_EQ(audio::NoteFrequency("A3"), 220);
    // Zero is the answer for a name that is no note: empty, without an octave, with a letter past
    // G, in lower case or with a second octave digit.
    for (const char* bad : {"", "A", "H4", "A44", "a4", "A#"})
        EXPECT_EQ(audio::NoteFrequency(bad), 0) << bad;
}

class ClipLibraryTest : public ::testing::Test {
  protected:
    // The folder is in the build tree and is not removed afterwards, so both files are rewritten
    // each time. Absent.json must never be created in it.
    void SetUp() override {
        dir = std::filesystem::path(LEAFHOP_BINARY_DIR) / "test_sounds";
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "Good.json") << R"({"waveform":"triangle","duration":0.1})";
        std::ofstream(dir / "Broken.json") << R"({"waveform":"triangle","duration":)";
        library.SetFolder(dir.string());
    }
    std::filesystem::path dir;
    audio::ClipLibrary library;
};

TEST_F(ClipLibraryTest, LoadsOnceByName) {
    const auto clip = library.Load("Good");
    EXPECT_EQ(clip->name, "Good");
    EXPECT_EQ(clip->samples.size(), 4410u);
    // Compares pointers, so the second load must return the very same clip and not an equal one.
    EXPECT_EQ(library.Load("Good"), clip);
}

TEST_F(ClipLibraryTest, MissingOrBrokenIsSilentWithOneLogLine) {
    engine::LogCapture log;
    for (const char* name : {"Broken", "Absent"}) {
        const auto clip = library.Load(name);
        ASSERT_TRUE(clip);
        EXPECT_TRUE(clip->Silent());
        // The failure has to be remembered too: four loads in all, but one log line for each name.
        library.Load(name);
    }
    ASSERT_EQ(testsupport::LineCount(log), 2);
    EXPECT_EQ(testsupport::LinesWith(log, (dir / "Broken.json").string()), 1);
    EXPECT_EQ(testsupport::LinesWith(log, (dir / "Absent.json").string()), 1);
}

TEST(GameSounds, EveryShippedRecipeMakesSound) {
    engine::LogCapture log;
    audio::ClipLibrary library(LEAFHOP_CONTENT_DIR "/sounds");
    int found = 0;
    for (const auto& entry : std::filesystem::directory_iterator(LEAFHOP_CONTENT_DIR "/sounds")) {
        if (entry.path().extension() != ".json") continue;
        ++found;
        const auto clip = library.Load(entry.path().stem().string());
        EXPECT_FALSE(clip->Silent()) << entry.path();
    }
    // Without this count an empty folder would pass, since the loop would check nothing.
    EXPECT_GE(found, 5);
    EXPECT_TRUE(log.text().empty()) << log.text();
}

}  // namespace
