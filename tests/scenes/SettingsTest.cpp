/*
 * Checks the settings popup, the menu scenery, the start-up language and the Escape key by running
 * real scenes in a headless engine. A test usually opens the menu, brings up a panel through
 * WidgetManager, sends pointer or key input, then runs enough frames for the result to show before
 * reading labels, flags or the audio history. Restarts go through NewEngine followed by Start,
 * which drop the engine but keep the data folder, so what carries over must have come from disk.
 * The Escape and language suites derive from SettingsTest and share its helpers and its clean-up
 * of platform hooks.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "host/platform/Display.h"
#include "host/platform/PreferredLanguages.h"
#include "host/platform/SaveTransfer.h"
#include "host/text/Localization.h"
#include "host/text/LocalizationBinding.h"
#include "host/uikit/Label.h"
#include "host/uikit/RectTransform.h"
#include "tests/scenes/SceneFixture.h"
#include "ui/LocalizationManager.h"
#include "ui/MenuScenery.h"
#include "ui/WidgetManager.h"

namespace {

// The settings popup on the real main menu, used by taps as a player does.
class SettingsTest : public scenetest::SceneFixture {
  protected:
    // These three settings live in the platform layer, not in the engine, so destroying the engine
    // would not undo them. Left in place, a fullscreen flag or language source from one test would
    // change the next.
    void TearDown() override {
        platform::SetPreferredLanguagesSource({});
        platform::SetFullscreen(false);
        platform::InstallSaveTransfer({});
        SceneFixture::TearDown();
    }
    // A player who has played before: straight to the menu.
    void OpenMenu() {
        // A fresh install runs into Game first. The menu is then loaded in the same engine, with
        // tutorialCompleted left untouched, so a later restart in these tests runs into Game
        // again.
        Start();
        ASSERT_TRUE(RunUntilScene("Game"));
        ASSERT_TRUE(e().scenes().LoadNow("MainMenu"));
        Frames(40);
    }
    // The 40 frames, about 0.67 s of virtual time, let the popup finish opening before a test
    // reads an element's screen position to tap it.
    void OpenSettings() {
        widgets().SetSettings(true);
        Frames(40);
        ASSERT_TRUE(widgets().SettingsMenu->activeInHierarchy());
    }
    ui::WidgetManager& widgets() { return *e().Find<ui::WidgetManager>(); }
    // Walks down from SettingsMenu one name at a time, so paths leave the panel itself out. For
    // "Card/Sound" the first slash is at 4, giving "Card"; the search resumes at 5, finds no
    // slash, takes the rest as "Sound" and stops.
    engine::SceneObject& Element(const std::string& path) {
        engine::SceneObject* o = widgets().SettingsMenu.Get();
        size_t from = 0;
        while (o != nullptr && from <= path.size()) {
            const size_t slash = path.find('/', from);
            o = o->FindChild(path.substr(from, slash - from));
            if (slash == std::string::npos) break;
            from = slash + 1;
        }
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    // Takes a path and hides the fixture's Tap, which takes an object. Press and release fall in
    // separate frames, so the engine sees both.
    void Tap(const std::string& path) {
        const engine::Vec2 p =
            Element(path).GetComponent<uikit::RectTransform>()->screenRect().centre();
        e().input().PointerDown(p);
        Frames(1);
        e().input().PointerUp(p);
        Frames(1);
    }
    std::string Shown(const std::string& path) {
        return Element(path).GetComponent<uikit::Label>()->text;
    }
    // The loop runs on past a match, so the latest MenuMusic entry wins. Null means none was
    // played since the history was last cleared.
    const audio::HeadlessAudio::Played* LastMusic() {
        const audio::HeadlessAudio::Played* music = nullptr;
        for (const auto& p : audio().History())
            if (p.clip == "MenuMusic") music = &p;
        return music;
    }
    int Plays(std::string_view clip) {
        int n = 0;
        for (const auto& p : audio().History()) n += p.clip == clip;
        return n;
    }
    text::Localization& texts() { return *e().Find<text::Localization>(); }
    // A file that cannot be opened reads as an empty string, so a search in it finds nothing.
    std::string SettingsFile() {
        std::ifstream in(folder_ / "data" / "settings.json");
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(SettingsTest, SoundOffSilencesEffectsMutesTheMusicAndLastsIntoTheNextStart) {
    OpenMenu();
    OpenSettings();
    ASSERT_TRUE(state()->isSoundOn);
    EXPECT_EQ(Shown("Card/Sound/Caption"), "Sound: on");
    const auto* music = LastMusic();
    ASSERT_NE(music, nullptr);
    // The voice number is kept so that later checks concern this same playback: muted but still
    // playing, not stopped or started afresh.
    const int musicVoice = music->voice;
    EXPECT_FALSE(audio().MutedOf(musicVoice));

    Tap("Card/Sound");
    EXPECT_FALSE(state()->isSoundOn);
    EXPECT_TRUE(audio().MutedOf(musicVoice)) << "the music goes on, muted";
    EXPECT_TRUE(audio().IsPlaying(musicVoice));
    EXPECT_EQ(Shown("Card/Sound/Caption"), "Sound: off");
    ASSERT_TRUE(SavedRecord().has_value());
    EXPECT_FALSE(SavedRecord()->isSoundOn);
    // Counted before the popup closes, so an equal count afterwards shows that closing it added no
    // Popup clip.
    const int popups = Plays("Popup");
    widgets().SetSettings(false);
    Frames(30);
    EXPECT_EQ(Plays("Popup"), popups) << "effects are silent";

    NewEngine();
    // The audio object belongs to the fixture and outlives the engine. Without clearing, LastMusic
    // could return an entry from the first start.
    audio().ClearHistory();
    Start();
    Frames(5);
    EXPECT_FALSE(state()->isSoundOn);
    ASSERT_NE(LastMusic(), nullptr);
    EXPECT_TRUE(LastMusic()->muted) << "the next start begins its music muted";

    ASSERT_TRUE(RunUntilScene("Game"));
    ASSERT_TRUE(e().scenes().LoadNow("MainMenu"));
    Frames(40);
    OpenSettings();
    Tap("Card/Sound");
    EXPECT_TRUE(state()->isSoundOn);
    EXPECT_FALSE(audio().MutedOf(LastMusic()->voice));
    EXPECT_EQ(Shown("Card/Sound/Caption"), "Sound: on");
}

TEST_F(SettingsTest, FullscreenAndAdsSwitchAndSayWhereTheyStand) {
    OpenMenu();
    OpenSettings();
    EXPECT_EQ(Shown("Card/Fullscreen/Caption"), "Fullscreen: off");
    EXPECT_EQ(Shown("Card/Ads/Caption"), "Ads: on");
    Tap("Card/Fullscreen");
    EXPECT_TRUE(platform::IsFullscreen());
    EXPECT_EQ(Shown("Card/Fullscreen/Caption"), "Fullscreen: on");
    // The flag runs opposite to the caption: noAds is true when the label says "Ads: off".
    Tap("Card/Ads");
    EXPECT_TRUE(state()->noAds);
    EXPECT_TRUE(SavedRecord()->noAds);
    EXPECT_EQ(Shown("Card/Ads/Caption"), "Ads: off");
}

// The save's export and import: a row of the popup where the machine can pick a file, each
// button handing over to it; where it cannot, the row is left out.
TEST_F(SettingsTest, TheSaveRowIsThereOnlyWhereAFileCanBePicked) {
    OpenMenu();
    OpenSettings();
    EXPECT_FALSE(Element("Card/SaveTransfer").activeInHierarchy()) << "no file picker";

    std::vector<std::string> asked;
    // The callbacks record into a local vector by reference. TearDown replaces them, so they do
    // not stay installed for later tests.
    platform::InstallSaveTransfer(
        {[&] { asked.push_back("export"); }, [&] { asked.push_back("import"); }});
    // Loading the menu again builds a new popup now that the export and import callbacks are
    // installed.
    ASSERT_TRUE(e().scenes().LoadNow("MainMenu"));
    Frames(40);
    OpenSettings();
    ASSERT_TRUE(Element("Card/SaveTransfer").activeInHierarchy());
    EXPECT_EQ(Shown("Card/SaveTransfer/Export/Caption"), "Export save");
    EXPECT_EQ(Shown("Card/SaveTransfer/Import/Caption"), "Import save");
    Tap("Card/SaveTransfer/Export");
    Tap("Card/SaveTransfer/Import");
    EXPECT_EQ(asked, (std::vector<std::string>{"export", "import"}));
}

// A language chosen in the popup: every label of the open screens shows it at once, it is kept
// beside the save (not in the record), and the next start opens in it.
TEST_F(SettingsTest, TheChosenLanguageShowsEverywhereAndSurvivesARestart) {
    OpenMenu();
    OpenSettings();
    Tap("Card/Languages/Language2");
    Frames(2);
    ASSERT_EQ(texts().selectedLocale()->code, "de");
    EXPECT_EQ(Shown("Card/Sound/Caption"), "Ton: an");
    // Compares each visible binding's text with a fresh lookup of its own table, entry and
    // arguments. That proves agreement with the selected locale, whatever it is; the separate
    // check for "de" is what makes it German.
    auto everyLabelInGerman = [&] {
        std::vector<text::LocalizationBinding*> bindings;
        e().FindAll(bindings, true);
        ASSERT_FALSE(bindings.empty());
        // Hidden panels show their text again as they open.
        for (const text::LocalizationBinding* b : bindings)
            if (b->object().activeInHierarchy()) {
                EXPECT_EQ(b->text(), texts().Get(b->table(), b->entry(), b->arguments()))
                    << b->entry();
            }
    };
    everyLabelInGerman();
    EXPECT_NE(SettingsFile().find("\"de\""), std::string::npos);

    NewEngine();
    Start();
    ASSERT_TRUE(RunUntilScene("Game"));
    Frames(2);
    EXPECT_EQ(texts().selectedLocale()->code, "de");
    everyLabelInGerman();
    ASSERT_TRUE(e().scenes().LoadNow("MainMenu"));
    Frames(5);
    everyLabelInGerman();
}

// Two taps while the tables are still loading: the first choice is the one that counts.
TEST_F(SettingsTest, TwoQuickTapsWhileTheTextsLoadKeepTheFirst) {
    // Start is not called here. The test builds the two components itself, so no frame has run and
    // the tables are still unloaded when the choices are made.
    engine::SceneObject& holder = e().CreateObject("Localization");
    auto& l = holder.AddComponent<text::Localization>(LEAFHOP_CONTENT_DIR "/locales");
    auto& languages = e().CreateObject("Languages").AddComponent<ui::LocalizationManager>();
    ASSERT_FALSE(l.isReady());
    // Index 1 is taken and leaves a change pending, so index 3 is ignored. After the frames the
    // locale is "ru", which belongs to index 1; "es" would mean the second call had won.
    languages.ChangeLocale(1);
    languages.ChangeLocale(3);
    EXPECT_TRUE(languages.changing());
    Frames(3);
    ASSERT_TRUE(l.isReady());
    EXPECT_EQ(l.selectedLocale()->code, "ru");
    EXPECT_FALSE(languages.changing());
    languages.ChangeLocale(3);  // once settled, the next tap is heard
    Frames(2);
    EXPECT_EQ(l.selectedLocale()->code, "es");
}

// The menu's character idles in the skin it wears; the leaves keep falling and come back in.
TEST_F(SettingsTest, TheMenuCharacterIdlesInItsSkinAndTheLeavesDrift) {
    OpenMenu();
    auto* scenery = e().Find<ui::MenuScenery>();
    ASSERT_NE(scenery, nullptr);
    ASSERT_TRUE(scenery->figure.alive());
    ASSERT_TRUE(state()->currentSkin.has_value());
    EXPECT_EQ(scenery->figure->currentSkin(), *state()->currentSkin);
    EXPECT_EQ(scenery->figure->currentAnimation(), "idle");
    ASSERT_FALSE(scenery->leaves.empty());
    const engine::Vec3 before = scenery->leaves[0].leaf->localPosition;
    // One second of virtual time, enough for the first leaf to sink measurably.
    Frames(60);
    EXPECT_LT(scenery->leaves[0].leaf->localPosition.y, before.y);
    Frames(60 * 60);  // a minute: every leaf has wrapped round and is still in view
    for (const auto& d : scenery->leaves) {
        EXPECT_GE(d.leaf->localPosition.y, scenery->bottom);
        EXPECT_LE(d.leaf->localPosition.y, scenery->top);
    }
}

// One row of the table below. The name becomes the test's suffix, so it must be unique and hold
// only letters, digits or underscores; settingsFile is the raw content written to disk, valid or
// not.
struct FirstStartCase {
    const char* name;
    std::vector<std::string> system;  // the system's preferred languages
    const char* settingsFile;         // null: none
    const char* expected;
};

// SettingsTest already brings in the gtest base class, so the parameter comes through
// WithParamInterface. Its TearDown also removes the language source installed here.
class FirstStartLanguage : public SettingsTest,
                           public ::testing::WithParamInterface<FirstStartCase> {};

TEST_P(FirstStartLanguage, OpensInTheRightLanguage) {
    const FirstStartCase& c = GetParam();
    // The case is captured by copy, so the source owns its list. Both it and the settings file
    // must be in place before Start, when the language is chosen.
    platform::SetPreferredLanguagesSource([c] { return c.system; });
    if (c.settingsFile != nullptr) {
        std::filesystem::create_directories(folder_ / "data");
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the game starts.
        std::ofstream(folder_ / "data" / "settings.json") << c.settingsFile;
    }
    Start();
    Frames(3);
    EXPECT_EQ(texts().selectedLocale()->code, c.expected);
}

// A usable remembered language wins, then the first system language the game has, then English.
// With "ja, fr, de" the unsupported "ja" is passed over and "fr" is taken; a broken file or a
// number for the language falls through to the system list.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirstStartLanguage,
    ::testing::Values(FirstStartCase{"SystemLanguageOfOurs", {"ja", "fr", "de"}, nullptr, "fr"},
                      FirstStartCase{"NoneOfOurs", {"ja", "zh"}, nullptr, "en"},
                      FirstStartCase{"NothingKnown", {}, nullptr, "en"},
                      FirstStartCase{
                          "RememberedBeatsSystem", {"fr"}, R"({"language": "es"})", "es"},
                      FirstStartCase{"MalformedFile", {"de"}, "{not json", "de"},
                      FirstStartCase{"UnknownRemembered", {}, R"({"language": "xx"})", "en"},
                      FirstStartCase{"NotText", {"ru"}, R"({"language": 3})", "ru"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

using PanelOf = ui::WidgetManager::Panel ui::WidgetManager::*;
using Opener = void (ui::WidgetManager::*)(bool);

// Member pointers let one test body serve different popups: open is called with true, and panel
// names the handle that must then be visible.
struct BackCase {
    const char* name;
    Opener open;
    PanelOf panel;
};

class EscapeCloses : public SettingsTest, public ::testing::WithParamInterface<BackCase> {
  protected:
    // The wait after the release gives a closing popup time to fade, so a panel still shown
    // afterwards was really left open.
    void Escape() {
        e().input().KeyPressed(engine::Key::Escape);
        Frames(1);
        e().input().KeyReleased(engine::Key::Escape);
        Frames(40);
    }
    // Replaces the inherited Shown, which reads label text. A handle whose object is gone counts
    // as not shown, and is tested before being followed.
    bool Shown(PanelOf panel) {
        const auto& p = widgets().*panel;
        return p.alive() && p->activeInHierarchy();
    }
};

TEST_P(EscapeCloses, ThePopupOnTop) {
    OpenMenu();
    (widgets().*GetParam().open)(true);
    Frames(40);
    ASSERT_TRUE(Shown(GetParam().panel));
    Escape();
    EXPECT_FALSE(Shown(GetParam().panel));
    // Normal speed after closing shows that the popup left no pause behind.
    EXPECT_EQ(e().time().scale(), 1.f);
}

INSTANTIATE_TEST_SUITE_P(
    Popups, EscapeCloses,
    ::testing::Values(
        BackCase{"Settings", &ui::WidgetManager::SetSettings, &ui::WidgetManager::SettingsMenu},
        BackCase{"Quests", &ui::WidgetManager::SetQuestMenu, &ui::WidgetManager::QuestMenu},
        BackCase{"Energy", &ui::WidgetManager::SetBuyEnergy, &ui::WidgetManager::BuyEnergy},
        BackCase{"Diamonds", &ui::WidgetManager::SetDiamondsShop, &ui::WidgetManager::BuyDiamonds},
        BackCase{"NoConnection", &ui::WidgetManager::SetLostInternet,
                 &ui::WidgetManager::LostInternet}),
    [](const auto& info) { return std::string(info.param.name); });

// Declared with TEST_F, so it runs once outside the Popups table and must not call GetParam, which
// has no value here.
TEST_F(EscapeCloses, OnlyTheTopOneOfTwoAndThenTheOther) {
    OpenMenu();
    widgets().SetSettings(true);
    Frames(40);
    widgets().SetBuyEnergy(true);  // drawn over the shared popup frame
    Frames(40);
    // The energy popup was opened last and goes first; the second press reaches the settings
    // beneath it. One press closing both would fail the check between them.
    Escape();
    EXPECT_FALSE(Shown(&ui::WidgetManager::BuyEnergy));
    EXPECT_TRUE(Shown(&ui::WidgetManager::SettingsMenu));
    Escape();
    EXPECT_FALSE(Shown(&ui::WidgetManager::SettingsMenu));
    Escape();  // nothing open in the menu: nothing happens
    EXPECT_TRUE(Shown(&ui::WidgetManager::MainMenu));
}

TEST_F(EscapeCloses, LeavesADialogToItsOwnTaps) {
    OpenMenu();
    widgets().SetSettings(true);
    Frames(40);
    widgets().SetDialog(true);
    // Two frames are enough here because Escape itself runs about 40 more, in which a dialog that
    // had reacted would have closed.
    Frames(2);
    Escape();
    EXPECT_TRUE(Shown(&ui::WidgetManager::Dialog));
    EXPECT_TRUE(Shown(&ui::WidgetManager::SettingsMenu)) << "under the dialog, out of reach";
}

}  // namespace
