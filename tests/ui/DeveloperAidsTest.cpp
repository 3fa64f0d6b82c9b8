/*
 * Drives a keep-one-copy component, a frame rate display and a screenshot component, each inside
 * an engine the test builds and advances by hand with Frame. Objects, labels and key presses are
 * set up first, then one or more frames let the components react, and the checks read the object
 * tree, the label or the files on disk. The screenshot fixture also depends on process-wide state:
 * the capture hooks and the target folder go in before each of its tests and are taken out
 * afterwards. File names depend on the second and the time zone, so those tests pin the clock or
 * TZ.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/platform/DeveloperAids.h"
#include "host/render/RasterImage.h"
#include "host/uikit/Label.h"
#include "tests/storage/TempFolder.h"
#include "ui/DontDestroy.h"
#include "ui/FPS.h"
#include "ui/TakeScreenshot.h"

namespace {

constexpr double kAidsFrame = 1.0 / 60.0;

// The object is switched off while its tag and tagName are filled in, then on again. The first
// test expects a later copy to be recognised before any frame has run, so the name has to be in
// place when the object becomes active.
engine::SceneObject& TaggedAidsObject(engine::Engine& e, const char* name, const char* tag) {
    engine::SceneObject& o = e.CreateObject(name);
    o.SetActive(false);
    o.tag = tag;
    o.AddComponent<ui::DontDestroy>().tagName = tag;
    o.SetActive(true);
    return o;
}

TEST(DontDestroy, KeepsTheFirstCopyAndRemovesLaterOnes) {
    engine::Engine e;
    // Handles are used because the second object is removed during the test: a handle can still be
    // asked whether its object is alive, while a plain reference would dangle.
    engine::Handle<engine::SceneObject> first = &TaggedAidsObject(e, "Aids", "Developer");
    engine::Handle<engine::SceneObject> second = &TaggedAidsObject(e, "Aids", "Developer");
    engine::Handle<engine::SceneObject> other = &TaggedAidsObject(e, "Other", "Music");
    EXPECT_TRUE(second->GetComponent<ui::DontDestroy>()->isLaterCopy());
    e.Frame(kAidsFrame);
    ASSERT_TRUE(first.alive());
    EXPECT_TRUE(first->keptAcrossScenes());
    EXPECT_FALSE(second.alive());
    EXPECT_TRUE(other.alive()) << "another tag is another object";

    // Loading this scene builds another "Developer" object beside the one kept from before, so the
    // rule is tested across a load as well as within one scene.
    e.scenes().Register(
        "Next", [](engine::Engine& engine) { TaggedAidsObject(engine, "Aids", "Developer"); });
    ASSERT_TRUE(e.scenes().LoadNow("Next"));
    e.Frame(kAidsFrame);
    EXPECT_TRUE(first.alive()) << "the first lives as long as the game";
    int carriers = 0;
    // Each comparison adds 0 or 1, so the sum is the number of root objects carrying the tag; 2
    // would mean the newcomer had stayed.
    for (size_t i = 0; i < e.rootCount(); ++i) carriers += e.root(i).tag == "Developer";
    EXPECT_EQ(carriers, 1);
}

TEST(DontDestroy, WithoutATagDoesNothing) {
    engine::Engine e;
    engine::SceneObject& o = e.CreateObject("Plain");
    o.AddComponent<ui::DontDestroy>();
    e.Frame(kAidsFrame);
    EXPECT_FALSE(o.keptAcrossScenes());
}

// Members are initialised in the order they are declared, so the engine has to come first: the
// label and the counter are created in it. SetUp links the two before any frame runs.
struct FpsFixture : ::testing::Test {
    engine::Engine e;
    engine::SceneObject& o = e.CreateObject("FPS");
    uikit::Label& rate = o.AddComponent<uikit::Label>("0");
    ui::FPS& fps = e.CreateObject("Counter").AddComponent<ui::FPS>();
    void SetUp() override { fps.fpsText = &rate; }
};

// The smoothed frame time starts at 0, so the first frame reads about ten times the rate.
TEST_F(FpsFixture, TheRateStartsAtAboutTenTimesAndConvergesToTheRealOne) {
    // A reading of 600 means a smoothed time of 1/600 s, a tenth of the real 1/60 s frame.
    e.Frame(kAidsFrame);
    EXPECT_EQ(rate.text, "600");
    int previous = 600;
    for (int i = 0; i < 40; ++i) {
        e.Frame(kAidsFrame);
        const int shown = std::stoi(rate.text);
        EXPECT_LE(shown, previous) << "falls steadily";
        previous = shown;
    }
    // With these, 141 frames have run. The tolerance of 1 leaves room for rounding up: a smoothed
    // time a hair under 1/60 s gives slightly more than 60, which shows as 61.
    for (int i = 0; i < 100; ++i) e.Frame(kAidsFrame);
    EXPECT_NEAR(std::stoi(rate.text), 60, 1);
}

TEST_F(FpsFixture, APausedGameStillShowsItsRealRate) {
    for (int i = 0; i < 200; ++i) e.Frame(kAidsFrame);
    // At scale 0 the game's time stands still. A counter fed with scaled time would see its
    // smoothed value shrink towards 0 and its reading climb far above 60.
    e.time().SetScale(0.f);
    for (int i = 0; i < 30; ++i) e.Frame(kAidsFrame);
    EXPECT_NEAR(std::stoi(rate.text), 60, 1);
}

TEST(FpsRate, RoundsUpAndNeverDividesByZero) {
    EXPECT_EQ(ui::FPS::Rate(1.f / 60.f), 60);
    // The rate is 59.5 here, and rounding up makes it 60.
    EXPECT_EQ(ui::FPS::Rate(1.f / 59.5f), 60);
    EXPECT_EQ(ui::FPS::Rate(0.f), 0);
}

TEST(TakeScreenshot, WithNoScreenToReadLogsAndPlayGoesOn) {
    engine::Engine e;
    auto& shots = e.CreateObject("Shots").AddComponent<ui::TakeScreenshot>();
    // The capture has to exist before the key press, or the message would be logged with nobody
    // listening.
    engine::LogCapture log;
    e.input().KeyPressed(engine::Key::T);
    e.Frame(kAidsFrame);
    e.input().KeyReleased(engine::Key::T);
    e.Frame(kAidsFrame);
    EXPECT_EQ(shots.number(), 0);
    EXPECT_TRUE(log.Contains("screenshot not taken"));
}

// A screen to read and a scratch folder for the pictures. Each shot's picture differs (its first
// pixel counts the shots), so a picture that replaced another shows.
class ScreenshotFixture : public testing::Test {
  protected:
    // Every session here takes its screenshots in the same second.
    static constexpr std::int64_t kWhen = 1798935330;

    void SetUp() override {
        platform::Developer().screenshotFolder = folder_.path();
        // The second hook stands in for reading the screen: it fills a 2 x 2 picture and returns
        // true to report success. It holds a pointer to this fixture, so it must not stay
        // installed after the test ends.
        platform::InstallScreenCapture({[](int, int) {},
                                        [this](render::Image& out) {
                                            out.Resize(2, 2);
                                            out.rgba[0] = static_cast<std::uint8_t>(++captured_);
                                            return true;
                                        }});
    }
    void TearDown() override {
        // Empty hooks replace the ones that point into this fixture, and the cleared folder keeps
        // later tests from writing into a scratch folder that is gone.
        platform::InstallScreenCapture({});
        platform::Developer().screenshotFolder.clear();
    }

    // Replaces the component's clock with a fixed one, so names clash on purpose however slowly
    // the test runs.
    static ui::TakeScreenshot& Start(engine::Engine& e) {
        auto& shots = e.CreateObject("Shots").AddComponent<ui::TakeScreenshot>();
        shots.clock = [] { return kWhen; };
        return shots;
    }
    // Takes one screenshot. The release gets a frame of its own, so the next call counts as a new
    // press and not as a key still held.
    static void PressT(engine::Engine& e) {
        e.input().KeyPressed(engine::Key::T);
        e.Frame(kAidsFrame);
        e.input().KeyReleased(engine::Key::T);
        e.Frame(kAidsFrame);
    }
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_.path()))
            names.push_back(entry.path().filename().string());
        // A directory is listed in no particular order, so the names are sorted to give the same
        // result on each run.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(folder_ / name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    testing_support::TempFolder folder_;
    // Counts captures across all engines in a test, so pictures from two sessions differ too.
    int captured_ = 0;
};

// Two sessions of the game (each starts its generator the same way headless) taking a
// screenshot in the same second both keep their picture, and so do shots within one session.
TEST_F(ScreenshotFixture, NoScreenshotReplacesAnother) {
    engine::Engine first;
    engine::Engine second;
    ui::TakeScreenshot& a = Start(first);
    ui::TakeScreenshot& b = Start(second);
    PressT(first);
    PressT(second);
    PressT(second);
    EXPECT_EQ(Files().size(), 3u);
    EXPECT_EQ(a.number(), 1);
    // The number counts a session's own pictures, not the copies in the folder: the second session
    // ends at 2 although three files share this second.
    EXPECT_EQ(b.number(), 2);
    EXPECT_NE(a.lastFile(), b.lastFile());
    // Each file holds its own picture.
    std::vector<std::string> pictures;
    for (const std::string& name : Files()) pictures.push_back(Read(name));
    // Sorting puts equal pictures side by side, which std::unique needs to find them; it returns
    // the end only if there are none. An empty string would sort first, so the check on the front
    // covers every file.
    std::sort(pictures.begin(), pictures.end());
    EXPECT_EQ(std::unique(pictures.begin(), pictures.end()), pictures.end());
    EXPECT_FALSE(pictures.front().empty());
}

// A screenshot changes nothing of the world: the game's draws replay the same with or
// without one.
TEST_F(ScreenshotFixture, DrawsNothingFromTheGamesGenerator) {
    engine::Engine e;
    Start(e);
    PressT(e);
    // Without this check a screenshot that was never taken would also leave the generator
    // untouched, and the test would pass for nothing.
    ASSERT_EQ(Files().size(), 1u);
    EXPECT_EQ(e.random().draws(), 0u);
}

struct TakenNames {
    const char* name;
    std::vector<int> taken;  // copies of this second's name already in the folder
    int written;             // the copy the screenshot becomes
};

void PrintTo(const TakenNames& c, std::ostream* out) {
    *out << c.name;
}

class ScreenshotNameTest : public ScreenshotFixture,
                           public testing::WithParamInterface<TakenNames> {};

// The counter skips only names that exist, and what was there is left as it was.
TEST_P(ScreenshotNameTest, SkipsNamesThatExistAndKeepsThem) {
    // Fills the folder with files under the names this second would give, each with text of its
    // own, so that an overwritten one is noticed below.
    for (int copy : GetParam().taken)
        std::ofstream(folder_ / ui::TakeScreenshot::FileName(kWhen, copy)) << "someone's " << copy;
    engine::Engine e;
    ui::TakeScreenshot& shots = Start(e);
    PressT(e);
    EXPECT_EQ(shots.lastFile().filename().string(),
              ui::TakeScreenshot::FileName(kWhen, GetParam().written));
    for (int copy : GetParam().taken)
        EXPECT_EQ(Read(ui::TakeScreenshot::FileName(kWhen, copy)),
                  "someone's " + std::to_string(copy));
    EXPECT_EQ(Files().size(), GetParam().taken.size() + 1);
}

// The lowest free copy is used: with 1 and 2 taken the picture becomes copy 3, but with only 2
// taken it becomes copy 1.
INSTANTIATE_TEST_SUITE_P(TakeScreenshot, ScreenshotNameTest,
                         testing::Values(TakenNames{"NoneTaken", {}, 1},
                                         TakenNames{"FirstTaken", {1}, 2},
                                         TakenNames{"FirstTwoTaken", {1, 2}, 3},
                                         TakenNames{"OnlyALaterOneTaken", {2}, 1}),
                         [](const testing::TestParamInfo<TakenNames>& info) {
                             return info.param.name;
                         });

// The stamp is the player's local date and time; copies after the first are numbered.
TEST(TakeScreenshot, NamesTheLocalDateAndTime) {
    const char* saved = std::getenv("TZ");
    // The value is copied because setenv may invalidate the memory getenv returned. The pointer
    // itself is used afterwards only to tell whether TZ was set at all.
    const std::string savedZone = saved != nullptr ? saved : "";
    ::setenv("TZ", "Europe/Berlin", 1);
    ::tzset();
    // 2027-01-04 00:15:30 UTC, 01:15:30 in Berlin.
    EXPECT_EQ(ui::TakeScreenshot::FileName(1799021730, 1), "Screenshot20270104-011530.png");
    EXPECT_EQ(ui::TakeScreenshot::FileName(1799021730, 2), "Screenshot20270104-011530-2.png");
    // An unset TZ differs from an empty one, so a variable that was absent is removed again and
    // not set to "".
    if (saved != nullptr)
        ::setenv("TZ", savedZone.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

}  // namespace
