/*
 * Checks how key and pad bindings are read from the "controls" entry of settings.json and saved
 * back to it. As the data folder is redirected to a temporary one, each test starts without a
 * settings file. The table cases write raw JSON, load it and compare the whole set of bindings and
 * the log; the last test goes through SaveControls and LoadControls and makes sure the language
 * survives.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>

#include "host/engine/Log.h"
#include "host/storage/DataFolder.h"
#include "tests/storage/TempFolder.h"
#include "ui/ControlsSetting.h"
#include "ui/LanguageSetting.h"

namespace {

using engine::Action;
using engine::Key;
using engine::PadButton;

class ControlsFile : public ::testing::Test {
  protected:
    // Keeps the former override so that TearDown can put it back; the setting is shared by the
    // whole process.
    void SetUp() override { previous_ = storage::SetDataFolderOverride(folder_.path()); }
    void TearDown() override { storage::SetDataFolderOverride(previous_); }
    void Write(const std::string& text) { std::ofstream(folder_ / "settings.json") << text; }

    testing_support::TempFolder folder_;
    std::optional<std::filesystem::path> previous_;
};

// Builds an expected set from the default bindings with one action changed. A key or button left
// empty keeps its default, so With(Action::Pause, {}, PadButton::Back) changes the pad alone. The
// arrays are indexed by the number of the action, hence the casts.
engine::Bindings With(Action a, std::optional<Key> key, std::optional<PadButton> pad = {}) {
    engine::Bindings b;
    if (key) b.keys[static_cast<size_t>(a)] = *key;
    if (pad) b.pads[static_cast<size_t>(a)] = *pad;
    return b;
}

struct ControlsFileCase {
    const char* name;
    const char* file;  // null: no file at all
    // Empty braces mean the default bindings.
    engine::Bindings expected;
    const char* logged;  // a fragment of the line a fault leaves; null: none
};
void PrintTo(const ControlsFileCase& c, std::ostream* os) {
    *os << c.name;
}

class ControlsFileRead : public ControlsFile,
                         public ::testing::WithParamInterface<ControlsFileCase> {};

TEST_P(ControlsFileRead, GivesTheChoiceOrTheDefaultWithALine) {
    const ControlsFileCase& c = GetParam();
    if (c.file != nullptr) Write(c.file);
    engine::LogCapture log;
    // Compares every action at once, so a damaged entry that disturbed another action would fail
    // here too.
    EXPECT_EQ(ui::LoadControls(), c.expected);
    if (c.logged != nullptr)
        EXPECT_TRUE(log.Contains(c.logged)) << log.text();
    else
        EXPECT_EQ(log.text(), "");
}

// Key and button of one action are judged apart: with the key 7 refused, the pad button X beside
// it still counts. A clash is judged on the finished set, so giving "up" the key D fails against a
// binding the file never mentions, and everything returns to the defaults.
INSTANTIATE_TEST_SUITE_P(
    Cases, ControlsFileRead,
    ::testing::Values(
        ControlsFileCase{"NoFile", nullptr, {}, nullptr},
        ControlsFileCase{"OnlyALanguage", R"({"language": "de"})", {}, nullptr},
        ControlsFileCase{"OneActionChanged", R"({"controls": {"up": {"key": "I", "pad": "Y"}}})",
                         With(Action::Up, Key::I, PadButton::Y), nullptr},
        ControlsFileCase{"OnlyItsPad", R"({"controls": {"pause": {"pad": "Select"}}})",
                         With(Action::Pause, {}, PadButton::Back), nullptr},
        // A damaged entry costs only itself.
        ControlsFileCase{"UnknownKey",
                         R"({"controls": {"up": {"key": "Hyper"}, "down": {"key": "K"}}})",
                         With(Action::Down, Key::K), "no key \"Hyper\" for \"up\"; using W"},
        ControlsFileCase{"KeyNotText", R"({"controls": {"left": {"key": 7, "pad": "X"}}})",
                         With(Action::Left, {}, PadButton::X), "no key 7 for \"left\""},
        ControlsFileCase{"UnknownButton",
                         R"({"controls": {"back": {"pad": "Z9"}}})",
                         {},
                         "no pad button \"Z9\" for \"back\"; using B"},
        ControlsFileCase{"UnknownAction",
                         R"({"controls": {"jump": {"key": "J"}, "up": {"key": "U"}}})",
                         With(Action::Up, Key::U), "no action \"jump\""},
        ControlsFileCase{"ActionNotAnObject",
                         R"({"controls": {"up": "I"}})",
                         {},
                         "the controls of \"up\" are damaged"},
        ControlsFileCase{"ControlsNotAnObject",
                         R"({"controls": [1, 2]})",
                         {},
                         "\"controls\" is not a list of actions"},
        // Nothing may leave an action without its own key: a clash is all the defaults.
        ControlsFileCase{"TwoActionsOneKey",
                         R"({"controls": {"up": {"key": "D"}}})",
                         {},
                         "one key or button to two actions"},
        ControlsFileCase{"TheGamesOwnKey",
                         R"({"controls": {"confirm": {"key": "Space"}}})",
                         {},
                         "one key or button to two actions"},
        ControlsFileCase{"Malformed", R"({"controls": {"up": )", {}, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Saved beside the other settings, read back whole; the language stays.
TEST_F(ControlsFile, SavedNextToTheOtherSettingsAndReadBack) {
    // Written before the controls, so that both saves below have a foreign entry to keep.
    ASSERT_TRUE(ui::SaveLanguage("es"));
    engine::Bindings b = With(Action::Confirm, Key::Digit5, PadButton::RightShoulder);
    // Changes only the key of this action, so its default button has to come back beside the new
    // key.
    b.keys[static_cast<size_t>(Action::Back)] = Key::Backspace;
    // Loading answers a clash with the defaults, so a set that is not valid could never be read
    // back equal.
    ASSERT_TRUE(b.Valid());
    ASSERT_TRUE(ui::SaveControls(b));
    EXPECT_EQ(ui::LoadControls(), b);
    // Saving the defaults must undo the earlier choices: if the old entries stayed in the file,
    // Digit5 would return for Confirm.
    ASSERT_TRUE(ui::SaveControls({}));
    EXPECT_EQ(ui::LoadControls(), engine::Bindings{});
    EXPECT_EQ(ui::LoadLanguage(), "es");
}

}  // namespace
