/*
 * Exercises text::Localization and the bindings that show its text on labels, with an engine
 * stepped by hand. Locale files in a folder are read when initialisation completes, on the next
 * frame or through InitialiseNow. After that Get looks in the selected locale, then in English,
 * and finally gives back the key, while a LocalizationBinding next to a Label shows its entry
 * again when the entry, arguments or locale change. Captured logs pin how often a problem is
 * reported. The game's own locale files and the Format function are checked at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/text/Localization.h"
#include "host/text/LocalizationBinding.h"
#include "host/uikit/Label.h"

namespace fs = std::filesystem;
using text::Localization;

namespace {

constexpr double kLocalizationFrame = 1.0 / 60.0;

int Lines(const engine::LogCapture& log) {
    return static_cast<int>(std::count(log.text().begin(), log.text().end(), '\n'));
}

// A folder of locale files of the test's own, removed afterwards.
class LocaleFolder {
  public:
    LocaleFolder() {
        std::random_device rd;
        // The random suffix keeps test processes running side by side out of each other's folders.
        path_ = fs::temp_directory_path() / ("leafhop-locales-" + std::to_string(rd()));
        fs::create_directories(path_);
    }
    ~LocaleFolder() {
        // With an error code remove_all reports failure without throwing, which matters inside a
        // destructor.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // A copy would remove the same folder when destroyed, under the feet of the other.
    LocaleFolder(const LocaleFolder&) = delete;
    LocaleFolder& operator=(const LocaleFolder&) = delete;

    void Write(const std::string& name, const std::string& content) {
        // The temporary stream closes at the end of the statement, so the content is on disk
        // before anything reads it.
        std::ofstream(path_ / name, std::ios::binary) << content;
    }
    std::string path() const { return path_.string(); }

  private:
    fs::path path_;
};

const char* kEnglish = R"({"name": "English", "order": 0, "tables": {"Translates": {
    "best_score": "Best: {0}", "new_record": "New record! {0}", "play": "Play"}}})";
// Has no "play", which the fallback to English relies on.
const char* kRussian = R"({"name": "Русский", "order": 1, "tables": {"Translates": {
    "best_score": "Рекорд: {0}", "new_record": "Новый рекорд! {0}"}}})";
// Has no "order", which puts it after the locales that give one.
const char* kGerman = R"({"name": "Deutsch", "tables": {"Translates": {"play": "Spielen"}}})";

struct Tables : ::testing::Test {
    // Declared before the engine, so it is destroyed after it and the files outlast the components
    // reading them.
    LocaleFolder folder;
    engine::Engine e;
    engine::SceneObject& host = e.CreateObject("localization");
    Localization* loc = nullptr;

    void Start() {
        loc = &host.AddComponent<Localization>(folder.path());
        e.Frame(kLocalizationFrame);
        ASSERT_TRUE(loc->isReady());
    }
    void SetUp() override {
        folder.Write("en.json", kEnglish);
        folder.Write("ru.json", kRussian);
        folder.Write("de.json", kGerman);
        // Must not be taken for a locale: the listing test expects exactly three.
        folder.Write("notes.txt", "not a locale");
    }
};

TEST_F(Tables, InitialisationCompletesOnTheNextFrameAndTellsThoseWaiting) {
    Localization& l = host.AddComponent<Localization>(folder.path());
    int ready = 0, changed = 0;
    l.WhenReady([&] { ++ready; });
    l.OnLocaleChanged([&] { ++changed; });
    EXPECT_FALSE(l.isReady());
    EXPECT_TRUE(l.isInitialising());
    engine::LogCapture log;
    EXPECT_EQ(l.Get("Translates", "play"), "play");  // not yet: the key, quietly
    EXPECT_EQ(Lines(log), 0);

    e.Frame(kLocalizationFrame);
    EXPECT_TRUE(l.isReady());
    EXPECT_EQ(ready, 1);
    // Settling on the first locale counts as a change, so listeners hear of it once; the later
    // frame must not tell them again.
    EXPECT_EQ(changed, 1);
    ASSERT_NE(l.selectedLocale(), nullptr);
    EXPECT_EQ(l.selectedLocale()->code, "en");
    EXPECT_EQ(l.Get("Translates", "play"), "Play");

    l.WhenReady([&] { ++ready; });  // already ready: at once
    EXPECT_EQ(ready, 2);
    e.Frame(kLocalizationFrame);
    EXPECT_EQ(changed, 1);
}

TEST_F(Tables, LocalesAreListedByOrderThenCode) {
    Start();
    std::vector<std::string> codes, names;
    for (const auto& l : loc->availableLocales()) {
        codes.push_back(l.code);
        names.push_back(l.name);
    }
    // English has order 0 and Russian 1; German gives none and comes last, though "de" sorts
    // before both by code.
    EXPECT_EQ(codes, (std::vector<std::string>{"en", "ru", "de"}));
    EXPECT_EQ(names, (std::vector<std::string>{"English", "Русский", "Deutsch"}));
}

TEST_F(Tables, EntriesTakeTheirArguments) {
    Start();
    EXPECT_EQ(loc->Get("Translates", "best_score", {"42"}), "Best: 42");
    loc->SelectLocale("ru");
    EXPECT_EQ(loc->Get("Translates", "new_record", {"7"}), "Новый рекорд! 7");
}

TEST_F(Tables, AMissingEntryFallsBackToEnglishThenToItsKeyAndIsLoggedOnce) {
    Start();
    loc->SelectLocale("ru");
    engine::LogCapture log;
    EXPECT_EQ(loc->Get("Translates", "play"), "Play");
    EXPECT_EQ(loc->Get("Translates", "play"), "Play");
    // Two lookups of the same missing entry, one line.
    EXPECT_EQ(Lines(log), 1);
    EXPECT_TRUE(log.Contains("\"play\""));
    EXPECT_TRUE(log.Contains("ru"));

    EXPECT_EQ(loc->Get("Translates", "quest_42"), "quest_42");
    EXPECT_EQ(loc->Get("Translates", "quest_42"), "quest_42");
    EXPECT_EQ(loc->Get("Elsewhere", "play"), "play");
    // One line each for "play" in Russian, "quest_42", and "play" in the unknown table; the
    // repeated lookups add none.
    EXPECT_EQ(Lines(log), 3);
    EXPECT_FALSE(loc->Has("Translates", "quest_42"));
}

TEST_F(Tables, SwitchingTheLocaleTellsListenersAndRefreshesBoundLabels) {
    Start();
    engine::SceneObject& row = e.CreateObject("best");
    auto& label = row.AddComponent<uikit::Label>();
    auto& binding = row.AddComponent<text::LocalizationBinding>();
    binding.SetEntry("Translates", "best_score");
    binding.SetArguments({"12"});
    EXPECT_EQ(label.text, "Best: 12");
    int told = 0;
    loc->OnLocaleChanged([&] { ++told; });

    // The index refers to the sorted list, so 1 is Russian.
    EXPECT_TRUE(loc->SelectLocale(1));
    EXPECT_EQ(told, 1);
    // Listeners were told within SelectLocale; the label is checked only after a frame.
    e.Frame(kLocalizationFrame);
    EXPECT_EQ(label.text, "Рекорд: 12");
    EXPECT_EQ(binding.text(), "Рекорд: 12");

    EXPECT_TRUE(loc->SelectLocale("ru"));  // already chosen: nothing to tell
    EXPECT_EQ(told, 1);
    engine::LogCapture log;
    EXPECT_FALSE(loc->SelectLocale("xx"));
    EXPECT_FALSE(loc->SelectLocale(7));
    EXPECT_FALSE(loc->SelectLocale(-1));
    // One line for each refused choice; the selection stays as it was.
    EXPECT_EQ(Lines(log), 3);
    EXPECT_EQ(loc->selectedLocale()->code, "ru");

    // The form with one argument keeps the table set earlier, and the arguments {"12"} stay too.
    binding.SetEntry("new_record");  // re-pointed: shows at once
    EXPECT_EQ(label.text, "Новый рекорд! 12");
    binding.SetArguments({"13"});
    EXPECT_EQ(label.text, "Новый рекорд! 13");
    // A marker that any renewed showing would overwrite, so its survival proves that repeated
    // identical calls do nothing.
    label.text = "scribbled";
    binding.SetEntry("new_record");  // the same entry again, as content may do every frame
    binding.SetArguments({"13"});
    binding.SetEntry("Translates", "new_record");
    e.Frame(kLocalizationFrame);
    EXPECT_EQ(label.text, "scribbled") << "nothing changed: nothing shown again";
}

// Changes made while a binding is switched off are shown when it comes back, and a locale
// chosen meanwhile too; changes while it is on show at once, each once.
TEST_F(Tables, ABindingSwitchedOffShowsWhatChangedWhenItIsBack) {
    Start();
    engine::SceneObject& row = e.CreateObject("best");
    auto& label = row.AddComponent<uikit::Label>();
    auto& binding = row.AddComponent<text::LocalizationBinding>();
    int shown = 0;
    binding.onText = [&](const std::string&) { ++shown; };
    binding.SetEntry("Translates", "best_score");
    binding.SetArguments({"12"});
    EXPECT_EQ(label.text, "Best: 12");
    // One showing for SetEntry and one for SetArguments, each made at once.
    EXPECT_EQ(shown, 2);

    row.SetActive(false);
    binding.SetEntry("new_record");
    binding.SetArguments({"14"});
    EXPECT_EQ(label.text, "Best: 12") << "off: nothing shown yet";
    EXPECT_TRUE(loc->SelectLocale("ru"));
    e.Frame(kLocalizationFrame);
    EXPECT_EQ(shown, 2);
    row.SetActive(true);
    // Entry, arguments and locale all changed while the row was off, and reactivation shows the
    // combined result without waiting for a frame.
    EXPECT_EQ(label.text, "Новый рекорд! 14");
    // Taken after the return, so the test does not fix how many showings coming back takes, only
    // that idle frames add none.
    const int back = shown;
    for (int i = 0; i < 5; ++i) e.Frame(kLocalizationFrame);
    EXPECT_EQ(shown, back) << "steady frames show nothing again";

    EXPECT_TRUE(loc->SelectLocale("en"));
    e.Frame(kLocalizationFrame);
    EXPECT_EQ(label.text, "New record! 14");
    EXPECT_EQ(binding.entry(), "new_record");
    EXPECT_EQ(binding.arguments(), std::vector<std::string>{"14"});
}

TEST_F(Tables, ABindingWaitsForTheTablesAndAChoiceMadeEarlyIsKept) {
    engine::SceneObject& row = e.CreateObject("play");
    auto& label = row.AddComponent<uikit::Label>("…");
    Localization& l = host.AddComponent<Localization>(folder.path());
    auto& binding = row.AddComponent<text::LocalizationBinding>();
    binding.SetEntry("Translates", "play");
    // The label keeps its own text, not the key, while a Localization exists but is not ready.
    EXPECT_EQ(label.text, "…");
    // Accepted before any file is read; the choice is held and replaces the default when
    // initialisation completes.
    EXPECT_TRUE(l.SelectLocale("de"));
    e.Frame(kLocalizationFrame);
    // The first frame completes initialisation; the second gives the binding a turn afterwards,
    // whichever of the two is updated first.
    e.Frame(kLocalizationFrame);
    EXPECT_EQ(l.selectedLocale()->code, "de");
    EXPECT_EQ(label.text, "Spielen");
}

// The folder is read when initialisation completes, so an index chosen before is checked then.
TEST_F(Tables, AnIndexChosenBeforeTheFolderIsReadIsAppliedWhenItIs) {
    Localization& l = host.AddComponent<Localization>(folder.path());
    ASSERT_TRUE(l.availableLocales().empty());
    // True here means only that the choice was noted, since the list to check it against is still
    // empty.
    EXPECT_TRUE(l.SelectLocale(1));
    e.Frame(kFrame);
    ASSERT_TRUE(l.isReady());
    EXPECT_EQ(l.selectedLocale()->code, l.availableLocales()[1].code);

    engine::LogCapture log;
    Localization& other = e.CreateObject("other").AddComponent<Localization>(folder.path());
    EXPECT_TRUE(other.SelectLocale(99));
    e.Frame(kFrame);
    // Number 99 was accepted early and fails once the three locales are known; the first one is
    // used and the log names the number.
    EXPECT_EQ(other.selectedLocale()->code, "en");
    EXPECT_TRUE(log.Contains("no locale number 99"));
}

TEST(LocalizationBindings, WithNoTablesAtAllShowTheKeyAndSaySoOnce) {
    engine::Engine e;
    engine::SceneObject& row = e.CreateObject("row");
    auto& label = row.AddComponent<uikit::Label>();
    engine::LogCapture log;
    auto& binding = row.AddComponent<text::LocalizationBinding>();
    // This engine has no Localization at all, so unlike a binding that waits for tables, this one
    // shows its key.
    binding.SetEntry("play");
    for (int i = 0; i < 3; ++i) e.Frame(kLocalizationFrame);
    EXPECT_EQ(label.text, "play");
    EXPECT_EQ(Lines(log), 1);
}

class MalformedLocale : public ::testing::TestWithParam<const char*> {};

TEST_P(MalformedLocale, IsLoggedInOneLineNamingTheFileAndSkipped) {
    LocaleFolder folder;
    // A sound file beside the broken one shows that the fault stays confined to its own file.
    folder.Write("en.json", kEnglish);
    folder.Write("zz.json", GetParam());
    engine::Engine e;
    engine::LogCapture log;
    Localization& l = e.CreateObject("l").AddComponent<Localization>(folder.path());
    l.InitialiseNow();
    EXPECT_EQ(Lines(log), 1) << log.text();
    EXPECT_TRUE(log.Contains("zz.json"));
    ASSERT_EQ(l.availableLocales().size(), 1u);
    EXPECT_EQ(l.availableLocales()[0].code, "en");
    EXPECT_EQ(l.Get("Translates", "play"), "Play");
}

// The contents of zz.json, each wrong in one way: unfinished JSON, a list at the root, absent or
// mistyped tables, a list in place of a table, a name or order of the wrong type, and an empty
// file.
INSTANTIATE_TEST_SUITE_P(Files, MalformedLocale,
                         ::testing::Values("{\"tables\": {\"Translates\": {\"play\": \"x\"",
                                           "[\"play\"]", "{\"name\": \"Zz\"}", "{\"tables\": 3}",
                                           "{\"tables\": {\"Translates\": [\"play\"]}}",
                                           "{\"name\": 5, \"tables\": {}}",
                                           "{\"order\": \"first\", \"tables\": {}}", ""));

TEST(LocaleFiles, EntriesThatAreNotTextAreLeftOutAndTheRestKept) {
    LocaleFolder folder;
    folder.Write("en.json", R"({"tables": {"Translates": {"a": "A", "b": 2, "c": null}}})");
    engine::Engine e;
    engine::LogCapture log;
    Localization& l = e.CreateObject("l").AddComponent<Localization>(folder.path());
    l.InitialiseNow();
    // Two entries, "b" and "c", are left out, yet the file costs a single line.
    EXPECT_EQ(Lines(log), 1);
    EXPECT_TRUE(log.Contains("en.json"));
    EXPECT_EQ(l.Get("Translates", "a"), "A");
}

TEST(LocaleFiles, AMissingFolderLeavesTheKeysShowingAndPlayGoesOn) {
    engine::Engine e;
    engine::LogCapture log;
    Localization& l = e.CreateObject("l").AddComponent<Localization>("/nonexistent/locales");
    e.Frame(kLocalizationFrame);
    // Initialisation completes even without a folder, so code waiting for readiness is not held
    // up.
    EXPECT_TRUE(l.isReady());
    EXPECT_TRUE(l.availableLocales().empty());
    EXPECT_EQ(l.Get("Translates", "play"), "play");
    EXPECT_TRUE(log.Contains("/nonexistent/locales"));
}

// The game's own files: every one reads cleanly and has exactly the English entries.
TEST(ContentLocales, EveryLanguageReadsAndHasTheEnglishEntries) {
    const std::string dir = std::string(LEAFHOP_CONTENT_DIR) + "/locales";
    engine::Engine e;
    engine::LogCapture log;
    Localization& l = e.CreateObject("l").AddComponent<Localization>(dir);
    l.InitialiseNow();
    EXPECT_EQ(Lines(log), 0) << log.text();
    // Fatal, because the next check indexes the list.
    ASSERT_GE(l.availableLocales().size(), 5u);
    EXPECT_EQ(l.availableLocales()[0].code, "en");

    // Reads the JSON directly, because Get would cover a missing entry with the English one. Keys
    // become "table/key" and are sorted, so the comparison ignores their order in the file and
    // catches both missing and surplus entries.
    auto keysOf = [&](const std::string& code) {
        std::ifstream in(dir + "/" + code + ".json");
        auto j = nlohmann::json::parse(in);
        std::vector<std::string> keys;
        for (const auto& [table, entries] : j["tables"].items())
            for (const auto& [key, value] : entries.items()) keys.push_back(table + "/" + key);
        std::sort(keys.begin(), keys.end());
        return keys;
    };
    const auto english = keysOf("en");
    for (const auto& locale : l.availableLocales())
        EXPECT_EQ(keysOf(locale.code), english) << locale.code;
}

struct FormatCase {
    const char* pattern;
    std::vector<std::string> arguments;
    const char* expected;
};

void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << '"' << c.pattern << '"';
}

class Formatting : public ::testing::TestWithParam<FormatCase> {};

TEST_P(Formatting, PutsArgumentsInTheirPlaces) {
    // Format is static and needs neither an engine nor tables.
    EXPECT_EQ(Localization::Format(GetParam().pattern, GetParam().arguments), GetParam().expected);
}

// Doubled braces stand for literal ones, so "{{0}} is {0}" with "x" gives "{0} is x". Placeholders
// without a matching argument, with a name in place of a number, or left unclosed stay as written.
// "{10}" is read as a two-digit index and takes the eleventh argument, not the second followed by
// a zero.
INSTANTIATE_TEST_SUITE_P(
    Patterns, Formatting,
    ::testing::Values(
        FormatCase{"Best: {0}", {"12"}, "Best: 12"}, FormatCase{"{1} of {0}", {"5", "3"}, "3 of 5"},
        FormatCase{"{0}{0}", {"ab"}, "abab"},
        FormatCase{"{2} left", {"a"}, "{2} left"},  // no such argument
        FormatCase{"{{0}} is {0}", {"x"}, "{0} is x"}, FormatCase{"{x} {", {}, "{x} {"},
        FormatCase{"", {"a"}, ""}, FormatCase{"Звук: {0}", {"вкл."}, "Звук: вкл."},
        FormatCase{"{10}", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"}, "ten"}));

}  // namespace
