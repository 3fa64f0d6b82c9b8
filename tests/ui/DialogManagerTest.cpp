/*
 * Plays the game's dialog box on an engine stepped frame by frame and checks what input, time
 * scale and pack files do to it. The fixture builds the box with the game's own content code, then
 * swaps in small packs. ShowDialog stops time, and W or touches fed to the engine's input move
 * through the lines until the box closes and time runs again. The tests read the outcome from the
 * manager, the animator, the panel and the captured log. The remaining tests need no box: they
 * parse packs from JSON text, or load the game's real packs and look up their texts and portraits.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "content/ScenePanels.h"
#include "content/Ui.h"
#include "content/screens/Dialog.h"
#include "host/anim/Animator.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/text/Localization.h"
#include "host/text/LocalizationBinding.h"
#include "tests/support/LogLines.h"
#include "ui/DialogManager.h"
#include "ui/DialogPack.h"
#include "ui/WidgetManager.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
using ui::InputTypes;

// The game's dialog box on a bare screen, with packs made for each test; input goes through
// the engine's input as a window's would.
class DialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        e.SetScreenSize(1080, 1920);
        engine::SceneObject& screens = e.CreateObject("WidgetManager");
        widgets = &screens.AddComponent<ui::WidgetManager>();
        dialogs = &content::screens::BuildDialog(
            screens.AddComponent<content::panels::ScenePanels>(), *widgets);
        canvas = e.FindObject("PopupCanvas");
        // The name "three" is there twice on purpose: the last pack has a single line, so a lookup
        // that picked it would close on the first tap instead of moving on.
        dialogs->dialogPacks = {Pack("three", {InputTypes::Tap, InputTypes::Tap, InputTypes::Tap}),
                                Pack("one", {InputTypes::Tap}),
                                Pack("keys", {InputTypes::None, InputTypes::SwipeUp}),
                                Pack("empty", {}), Pack("three", {InputTypes::Tap})};
        e.Frame(kFrame);
    }

    // Texts and portraits carry the line's index, as in "three_0" and "portrait_0", so a test can
    // tell from the box which line of which pack it shows.
    static std::shared_ptr<const ui::DialogPack> Pack(const std::string& name,
                                                      const std::vector<InputTypes>& inputs) {
        auto pack = std::make_shared<ui::DialogPack>();
        pack->name = name;
        for (size_t i = 0; i < inputs.size(); ++i) {
            ui::DialogItem item;
            item.characterName = "Princess";
            item.character = "portrait_" + std::to_string(i);
            item.inputType = inputs[i];
            item.text = name + "_" + std::to_string(i);
            pack->dialogs.push_back(item);
        }
        return pack;
    }

    engine::SceneObject& panel() { return *widgets->Dialog.Get(); }
    anim::Animator& box() { return *dialogs->animator.Get(); }
    // Returns the key the label is bound to, not the words on screen, so these tests need no
    // translations.
    std::string Line() {
        return dialogs->TMP->object().GetComponent<text::LocalizationBinding>()->entry();
    }
    float scale() { return e.time().scale(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) e.Frame(kFrame);
    }
    // W goes down for one frame (and comes up before the next).
    void PressW() {
        // The release is sent after the frame, so the engine sees the key go down in one frame and
        // come up in the next; two calls in a row therefore count as two presses.
        e.input().KeyPressed(engine::Key::W);
        Frames(1);
        e.input().KeyReleased(engine::Key::W);
    }

    // Declared before the engine, so it is built first and destroyed last, and also catches what
    // is logged while the engine is set up or torn down.
    engine::LogCapture log;
    engine::Engine e;
    engine::SceneObject* canvas = nullptr;
    ui::WidgetManager* widgets = nullptr;
    ui::DialogManager* dialogs = nullptr;
};

TEST_F(DialogTest, ShowingPausesTheGameAndShowsTheFirstLineWithItsPortrait) {
    dialogs->ShowDialog("three");
    EXPECT_EQ(scale(), 0.f);
    EXPECT_TRUE(panel().activeSelf());
    EXPECT_TRUE(dialogs->showing());
    EXPECT_EQ(Line(), "three_0") << "the first pack of a name wins";
    EXPECT_EQ(dialogs->character->sprite, "portrait_0");
    EXPECT_EQ(dialogs->TMPname->object().GetComponent<text::LocalizationBinding>()->entry(),
              "speaker_Princess");
    // Half a second of frames passes with the time scale at 0, and the box must still be open and
    // not on its way to closing.
    Frames(30);
    EXPECT_EQ(box().currentStateName(), "open");
    EXPECT_FALSE(box().GetBool("Close"));
}

// What one frame of input does to a pack, from its first line.
struct FrameInput {
    bool w = false;
    int touchesBegun = 0;
};
// One row: the pack to show, the input of successive frames and the state expected at the end.
struct AdvanceCase {
    const char* name;
    const char* pack;
    std::vector<FrameInput> frames;
    int index;     // the line shown afterwards
    bool showing;  // false: the dialog has closed
};

void PrintTo(const AdvanceCase& c, std::ostream* os) {
    *os << c.name;
}

// DialogTest is already a ::testing::Test, so the parameter is added through WithParamInterface
// alone.
class DialogAdvance : public DialogTest, public ::testing::WithParamInterface<AdvanceCase> {};

TEST_P(DialogAdvance, InputMovesThroughTheLines) {
    dialogs->ShowDialog(GetParam().pack);
    for (const FrameInput& f : GetParam().frames) {
        if (f.w) e.input().KeyPressed(engine::Key::W);
        // Each touch gets its own id and place, so two in one frame count as two fingers and not
        // as one that moved.
        for (int t = 0; t < f.touchesBegun; ++t)
            e.input().TouchEvent(t + 1, engine::TouchPhase::Began, {100.f + 200.f * t, 300.f});
        e.Frame(kFrame);
        if (f.w) e.input().KeyReleased(engine::Key::W);
        for (int t = 0; t < f.touchesBegun; ++t)
            e.input().TouchEvent(t + 1, engine::TouchPhase::Ended, {100.f + 200.f * t, 300.f});
        // A frame of its own for the releases, so the next entry's touches begin anew and a
        // release that wrongly counted as a tap would show up in the index.
        e.Frame(kFrame);
    }
    EXPECT_EQ(dialogs->showing(), GetParam().showing);
    // A closed dialog has no line to compare, so the index 0 in the closing rows is just a filler.
    if (GetParam().showing) {
        EXPECT_EQ(dialogs->dialogIndex(), GetParam().index);
    }
    EXPECT_EQ(scale(), GetParam().showing ? 0.f : 1.f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DialogAdvance,
    ::testing::Values(
        AdvanceCase{"OneTapOneLine", "three", {{false, 1}}, 1, true},
        AdvanceCase{"WAndATapInOneFrameAdvanceTwo", "three", {{true, 1}}, 2, true},
        AdvanceCase{"TwoTouchesInOneFrameAdvanceTwo", "three", {{false, 2}}, 2, true},
        AdvanceCase{
            "TapsPastTheLastLineClose", "three", {{false, 1}, {false, 1}, {false, 1}}, 0, false},
        AdvanceCase{"OneLineClosesOnTheFirstTap", "one", {{false, 1}}, 0, false},
        AdvanceCase{"OneLineClosesOnW", "one", {{true, 0}}, 0, false},
        AdvanceCase{"WClosingTheLastLineSpendsTheFramesTouches", "one", {{true, 2}}, 0, false},
        AdvanceCase{"ALineThatIsNotATapIgnoresTaps", "keys", {{false, 1}, {false, 2}}, 0, true},
        AdvanceCase{"ALineThatIsNotATapMovesOnWithW", "keys", {{true, 1}}, 1, true},
        AdvanceCase{"KeysOnlyToTheEnd", "keys", {{true, 0}, {true, 0}}, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogTest, AHeldTouchAdvancesOnceOnlyWhenItBegins) {
    dialogs->ShowDialog("three");
    e.input().PointerDown({500.f, 500.f});
    Frames(1);
    EXPECT_EQ(dialogs->dialogIndex(), 1);
    for (int i = 0; i < 40; ++i) {
        e.input().PointerMove({500.f + static_cast<float>(i), 500.f});
        Frames(1);
    }
    Frames(20);  // held still
    EXPECT_EQ(dialogs->dialogIndex(), 1);
    e.input().PointerUp({540.f, 500.f});
    Frames(1);
    EXPECT_EQ(dialogs->dialogIndex(), 1) << "letting go is no tap";
}

TEST_F(DialogTest, AfterTheLastLineTimeRunsAtOnceWhileTheBoxStaysForAThirdOfASecond) {
    dialogs->ShowDialog("one");
    Frames(10);
    PressW();
    EXPECT_EQ(scale(), 1.f) << "in the very frame";
    EXPECT_FALSE(dialogs->showing());
    EXPECT_TRUE(box().GetBool("Close"));
    // The wait is measured in scaled time, which runs again from the frame that closed the dialog.
    const double closedAt = e.time().scaledTime();
    // The loop ends at 17 frames, about 0.283 s, with the panel still up. The 3 frames further
    // down bring it to 20, a third of a second, and by then the panel must be gone.
    while (e.time().scaledTime() - closedAt < 0.28) {
        Frames(1);
        ASSERT_TRUE(panel().activeSelf());
    }
    EXPECT_EQ(box().currentStateName(), "closing");
    // W and taps while it closes do nothing more.
    e.input().KeyPressed(engine::Key::W);
    e.input().PointerDown({100.f, 100.f});
    Frames(3);
    EXPECT_FALSE(panel().activeSelf());
    EXPECT_EQ(scale(), 1.f);
}

TEST_F(DialogTest, TheBoxOpensFreshEachTime) {
    dialogs->ShowDialog("one");
    Frames(2);
    PressW();
    // 30 frames are half a second, longer than the close takes, so the box is fully hidden before
    // it is shown again.
    Frames(30);
    ASSERT_FALSE(panel().activeSelf());
    dialogs->ShowDialog("three");
    Frames(1);
    EXPECT_FALSE(box().GetBool("Close"));
    EXPECT_EQ(box().currentStateName(), "open");
    EXPECT_EQ(Line(), "three_0");
}

TEST_F(DialogTest, ShownAgainWhileClosingItStaysUpForTheNewPack) {
    dialogs->ShowDialog("one");
    PressW();
    Frames(6);  // 0.1 s into the close
    dialogs->ShowDialog("three");
    EXPECT_EQ(scale(), 0.f);
    EXPECT_FALSE(box().GetBool("Close"));
    // Showing the new pack set the scale to 0, where a leftover close waiting on game time would
    // merely hang unnoticed. A second at scale 1 gives it the chance to hide the panel, which must
    // not happen.
    e.time().SetScale(1.f);  // even with play running meanwhile, the old close is gone
    Frames(60);
    e.time().SetScale(0.f);
    EXPECT_TRUE(panel().activeSelf());
    EXPECT_TRUE(dialogs->showing());
    EXPECT_EQ(box().currentStateName(), "open");
}

TEST_F(DialogTest, ShowingAgainWhileShownStartsThePackOver) {
    dialogs->ShowDialog("three");
    PressW();
    ASSERT_EQ(dialogs->dialogIndex(), 1);
    dialogs->ShowDialog("three");
    EXPECT_EQ(dialogs->dialogIndex(), 0);
    EXPECT_EQ(Line(), "three_0");
}

TEST_F(DialogTest, AnUnknownOrEmptyPackLogsOneLineAndChangesNothing) {
    // "nobody" is in no pack, while "empty" is a pack without lines; both must be refused before
    // time is stopped or the panel shown.
    for (const char* name : {"nobody", "empty"}) {
        // The log keeps growing over both rounds, so the new line is counted against the number
        // before the call.
        const int before = testsupport::LineCount(log);
        dialogs->ShowDialog(name);
        EXPECT_EQ(testsupport::LineCount(log), before + 1) << name;
        EXPECT_EQ(testsupport::LinesWith(log, name), 1) << name;
        EXPECT_EQ(scale(), 1.f) << name;
        EXPECT_FALSE(panel().activeSelf()) << name;
        EXPECT_FALSE(dialogs->showing()) << name;
        Frames(3);
    }
}

// Reading packs: a damaged one says what is wrong and keeps what it can.
struct PackCase {
    const char* name;
    const char* text;
    bool loads;
    size_t lines;
    const char* logged;  // a fragment of the one log line; "" for none
};

void PrintTo(const PackCase& c, std::ostream* os) {
    *os << c.name;
}

class DialogPackFile : public ::testing::TestWithParam<PackCase> {};

// The text is parsed directly, and "pack.json" is just the name to use in messages. A null result
// means the pack was refused; a pack that loads may still hold fewer lines than the text lists.
TEST_P(DialogPackFile, IsReadOrReported) {
    engine::LogCapture log;
    auto pack = ui::ReadDialogPack(GetParam().text, "pack.json");
    EXPECT_EQ(pack != nullptr, GetParam().loads);
    if (pack) {
        EXPECT_EQ(pack->dialogs.size(), GetParam().lines);
    }
    // An empty fragment asks for a silent log. Otherwise there must be exactly one line, and it
    // has to name both the file and the trouble.
    if (*GetParam().logged == '\0') {
        EXPECT_EQ(testsupport::LineCount(log), 0) << log.text();
    } else {
        EXPECT_EQ(testsupport::LineCount(log), 1) << log.text();
        EXPECT_EQ(testsupport::LinesWith(log, "pack.json"), 1) << log.text();
        EXPECT_EQ(testsupport::LinesWith(log, GetParam().logged), 1) << log.text();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, DialogPackFile,
    ::testing::Values(
        PackCase{"Good",
                 R"({"name": "a", "dialogs": [{"characterName": "Witch", "inputType": "None",
                     "character": "portrait_witch", "text": "k"}]})",
                 true, 1, ""},
        PackCase{"NotJson", "{\"name\": ", false, 0, "not a dialog pack"},
        PackCase{"NoName", R"({"dialogs": []})", false, 0, "not a dialog pack"},
        PackCase{"NoList", R"({"name": "a"})", true, 0, "'dialogs' is not a list"},
        PackCase{"ALineNotAnObject", R"({"name": "a", "dialogs": [3, {"text": "k"}]})", true, 1,
                 "line 0 is not an object"},
        PackCase{"ALineWithoutText", R"({"name": "a", "dialogs": [{"characterName": "Witch"}]})",
                 true, 0, "line 0 has no text"},
        PackCase{"AnUnknownInput",
                 R"({"name": "a", "dialogs": [{"text": "k", "inputType": "Shake"}]})", true, 1,
                 "'inputType'"},
        PackCase{"AFieldOfTheWrongKind",
                 R"({"name": "a", "dialogs": [{"text": "k", "character": 7}]})", true, 1,
                 "'character' is not a string"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DialogContent, EveryPackOfTheGameSpeaksInEveryLanguageWithPortraitsThatExist) {
    engine::LogCapture log;
    const auto packs = ui::LoadDialogPacks(content::screens::DialogPacksDir());
    // Reading reports any damage in the log, so an empty log means the packs came in without a
    // complaint.
    EXPECT_EQ(log.text(), "");
    ASSERT_NE(content::screens::FindDialogPack(packs, "intro"), nullptr);
    const auto story = content::screens::FindDialogPack(packs, "story");
    ASSERT_NE(story, nullptr);
    EXPECT_GE(story->dialogs.size(), 5u);
    EXPECT_LE(story->dialogs.size(), 8u);
    engine::Engine e;
    auto& texts = e.CreateObject("Texts").AddComponent<text::Localization>(
        std::string(LEAFHOP_CONTENT_DIR) + "/locales");
    // Loads the languages at once, since the list of locales is used on the next line without
    // running a frame.
    texts.InitialiseNow();
    ASSERT_GE(texts.availableLocales().size(), 5u);
    for (const auto& pack : packs) {
        for (const ui::DialogItem& line : pack->dialogs) {
            // A line's character field is also the file name of its portrait: "x" needs art/x.svg
            // in the content folder.
            EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(LEAFHOP_CONTENT_DIR) / "art" /
                                                (line.character + ".svg")))
                << line.character;
            for (const text::LocaleInfo& locale : texts.availableLocales()) {
                // The lookups below follow each switch of language, so a text missing from just
                // one of them fails, and the message names that locale.
                ASSERT_TRUE(texts.SelectLocale(locale.code));
                EXPECT_TRUE(texts.Has("Translates", line.text)) << locale.code << " " << line.text;
                EXPECT_TRUE(texts.Has("Translates", "speaker_" + line.characterName))
                    << locale.code << " " << line.characterName;
            }
        }
    }
}

}  // namespace
