#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <ostream>
#include <string>

#include "host/engine/Bindings.h"
#include "host/text/LocalizationBinding.h"
#include "host/uikit/Label.h"
#include "tests/scenes/SceneFixture.h"
#include "ui/ControlsManager.h"
#include "ui/ControlsSetting.h"
#include "ui/WidgetManager.h"

namespace {

constexpr int kPagePad = 3;

// The controls page on the real main menu, reached from the settings by a tap.
class ControlsPage : public scenetest::SceneFixture {
  protected:
    void OpenControls() {
        widgets().SetSettings(true);
        Frames(40);
        ASSERT_TRUE(widgets().SettingsMenu->activeInHierarchy());
        Tap(*widgets().SettingsMenu->FindChild("Card")->FindChild("Controls"));
        Frames(40);
        ASSERT_TRUE(widgets().ControlsMenu->activeInHierarchy());
    }
    engine::SceneObject& Row(const char* name) {
        return *widgets().ControlsMenu->FindChild("Card")->FindChild(name);
    }
    std::string Shown(engine::SceneObject& o) { return o.GetComponent<uikit::Label>()->text; }
    std::string Status() { return Shown(Row("Status")); }
    std::string BindingOf(const char* row) { return Shown(*Row(row).FindChild("Binding")); }
    void PressPad(engine::PadButton b) {
        e().input().PadButtonPressed(kPagePad, b);
        Frames(1);
        e().input().PadButtonReleased(kPagePad, b);
        Frames(1);
    }
    const engine::Bindings& Bindings() { return e().input().bindings(); }
};

struct ChoiceCase {
    const char* name;
    const char* row;
    std::optional<engine::Key> key;  // else the pad button
    engine::PadButton button;
    const char* status;
    // What changes, from the defaults: the row's key or pad button; none when refused.
    std::optional<engine::Key> newKey;
    std::optional<engine::PadButton> newButton;
};
void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << c.name;
}

class ControlChoice : public ControlsPage, public ::testing::WithParamInterface<ChoiceCase> {};

// A row chosen says what it waits for; the next press is taken or refused with a reason, and
// whatever holds is saved and there again at the next start.
TEST_P(ControlChoice, TakesTheNextPressOrSaysWhyNot) {
    const ChoiceCase& c = GetParam();
    ReturningPlayer([](progress::MainManager&) {});
    ASSERT_NO_FATAL_FAILURE(OpenControls());
    const std::string before = BindingOf(c.row);
    Tap(Row(c.row));
    EXPECT_NE(Status().find("Press a key"), std::string::npos) << Status();
    if (c.key)
        Press(*c.key);
    else
        PressPad(c.button);
    Frames(1);
    EXPECT_EQ(Status(), c.status);
    // The press went to the page alone: Escape did not close it, nothing else moved.
    EXPECT_TRUE(widgets().ControlsMenu->activeInHierarchy());
    engine::Bindings expected;
    const auto action = static_cast<size_t>(*engine::ActionNamed(
        std::string(1, static_cast<char>(std::tolower(c.row[0]))) + (c.row + 1)));
    if (c.newKey) expected.keys[action] = *c.newKey;
    if (c.newButton) expected.pads[action] = *c.newButton;
    EXPECT_EQ(Bindings(), expected);
    if (!c.newKey && !c.newButton) {
        EXPECT_EQ(BindingOf(c.row), before);
    }

    NewEngine();
    Start();
    ASSERT_TRUE(RunUntilScene("MainMenu"));
    EXPECT_EQ(Bindings(), expected) << "restored at the next start";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ControlChoice,
    ::testing::Values(
        ChoiceCase{"NewKey", "Up", engine::Key::I, {}, "Up: I", engine::Key::I, {}},
        ChoiceCase{
            "AnotherActionsKey", "Up", engine::Key::D, {}, "D is already used by Right", {}, {}},
        ChoiceCase{"AnArrowOfAnother",
                   "Left",
                   engine::Key::ArrowUp,
                   {},
                   "Up arrow always means Up",
                   {},
                   {}},
        ChoiceCase{
            "TheGamesKey", "Confirm", engine::Key::Space, {}, "Space is kept by the game", {}, {}},
        ChoiceCase{"EscapeCancels", "Pause", engine::Key::Escape, {}, "Nothing changed", {}, {}},
        ChoiceCase{"ItsOwnKey", "Down", engine::Key::S, {}, "Nothing changed", {}, {}},
        ChoiceCase{"NewPadButton",
                   "Confirm",
                   {},
                   engine::PadButton::X,
                   "Confirm: Pad X",
                   {},
                   engine::PadButton::X},
        ChoiceCase{"AnotherActionsButton",
                   "Pause",
                   {},
                   engine::PadButton::A,
                   "Pad A is already used by Confirm",
                   {},
                   {}},
        ChoiceCase{"ItsOwnButton", "Back", {}, engine::PadButton::B, "Nothing changed", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A chosen key does what its action did, the old one nothing; the arrows still hop; the reset
// row brings every default back, saved.
TEST_F(ControlsPage, AChosenKeyTakesOverAndTheResetRowUndoesIt) {
    ReturningPlayer([](progress::MainManager&) {});
    ASSERT_NO_FATAL_FAILURE(OpenControls());
    Tap(Row("Pause"));
    Press(engine::Key::K);
    ASSERT_EQ(Status(), "Pause: K");
    EXPECT_EQ(BindingOf("Pause"), "K · Pad Start");
    e().input().KeyPressed(engine::Key::K);
    Frames(1);
    EXPECT_TRUE(e().input().ActionDown(engine::Action::Pause));
    e().input().KeyReleased(engine::Key::K);
    e().input().KeyPressed(engine::Key::P);
    Frames(1);
    EXPECT_FALSE(e().input().ActionDown(engine::Action::Pause));
    e().input().KeyReleased(engine::Key::P);
    Frames(1);

    Tap(Row("Reset"));
    EXPECT_EQ(Status(), "Defaults restored");
    EXPECT_EQ(Bindings(), engine::Bindings{});
    EXPECT_EQ(ui::LoadControls(), engine::Bindings{});
    EXPECT_EQ(BindingOf("Pause"), "P · Pad Start");
}

// With a pad alone: down to a row, A to choose it, a new button; B goes back out.
TEST_F(ControlsPage, ThePageIsUsedWithAPadAlone) {
    ReturningPlayer([](progress::MainManager&) {});
    ASSERT_NO_FATAL_FAILURE(OpenControls());
    auto* page = widgets().ControlsMenu->GetComponent<ui::ControlsManager>();
    ASSERT_NE(page, nullptr);
    for (int tries = 0; tries < 12 && page->choosing() < 0; ++tries) {
        PressPad(engine::PadButton::A);
        Frames(10);
        if (page->choosing() < 0) PressPad(engine::PadButton::Down);
    }
    ASSERT_GE(page->choosing(), 0) << "the pad reached a row and chose it";
    const int chosen = page->choosing();
    PressPad(engine::PadButton::Y);
    EXPECT_EQ(Bindings().pads[static_cast<size_t>(chosen)], engine::PadButton::Y);
    PressPad(engine::PadButton::B);
    Frames(40);
    EXPECT_FALSE(widgets().ControlsMenu->activeInHierarchy());
    EXPECT_TRUE(widgets().SettingsMenu->activeInHierarchy()) << "back on the settings";
}

}  // namespace
