/*
 * Checks that a text with a count takes the plural form its language needs: first in small locales
 * written here as JSON, then in flawed entries, then in the game's own locale files. A test adds
 * or loads locales into a Localization, calls InitialiseNow, selects a locale and compares what
 * Get returns. A LogCapture opened ahead of the calls under test shows whether they complained,
 * and how often. SayCase serves both the made-up texts and the shipped ones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/text/Localization.h"
#include "host/text/LocalizationBinding.h"
#include "host/text/PluralRules.h"
#include "host/uikit/Label.h"

namespace {

using text::Localization;

// Counts line breaks, so a message counts as one only if it ends in a break and has none inside.
int LogLines(const engine::LogCapture& log) {
    return static_cast<int>(std::count(log.text().begin(), log.text().end(), '\n'));
}

// The entries are the inside of a JSON object: comma-separated pairs with no braces around them
// and no trailing comma.
std::string LocaleJson(const std::string& entries) {
    return R"({"tables": {"Translates": {)" + entries + "}}}";
}

// "shield" stands only in this table, so asking for it in Russian or French has to fall back to
// English.
const char* kEnglishRuns = R"("runs": {"one": "Play {0} run", "other": "Play {0} runs"},
    "shield": {"one": "Break {0} hazard", "other": "Break {0} hazards"}, "best": "Best: {0}")";
// "few" and "other" share their wording here, as Russian says "забега" both after 3 and after 2.5.
const char* kRussianRuns = R"("runs": {"one": "Сыграй {0} забег", "few": "Сыграй {0} забега",
    "many": "Сыграй {0} забегов", "other": "Сыграй {0} забега"}, "best": "Рекорд: {0}")";
// French has a "many" form for round millions, which puts "de" before the noun.
const char* kFrenchRuns = R"("runs": {"one": "Joue {0} partie", "many": "Joue {0} de parties",
    "other": "Joue {0} parties"})";

// Locales given as text: no folder to read.
struct PluralTables : ::testing::Test {
    // Must come before loc, which refers to a component living in this engine.
    engine::Engine e;
    Localization& loc = e.CreateObject("texts").AddComponent<Localization>();

    // All three locales are in place before InitialiseNow. A failed ASSERT here keeps the test
    // body from running.
    void SetUp() override {
        ASSERT_TRUE(loc.AddLocale("en", LocaleJson(kEnglishRuns), "en.json"));
        ASSERT_TRUE(loc.AddLocale("ru", LocaleJson(kRussianRuns), "ru.json"));
        ASSERT_TRUE(loc.AddLocale("fr", LocaleJson(kFrenchRuns), "fr.json"));
        loc.InitialiseNow();
    }
    // The locale stays selected afterwards, so a later direct Get still answers in the language of
    // the last Say. The check is an EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    std::string Say(const char* code, const char* key, std::vector<std::string> arguments) {
        EXPECT_TRUE(loc.SelectLocale(code));
        return loc.Get("Translates", key, arguments);
    }
};

// The count is text because Get takes its arguments as strings; the same argument picks the form
// and fills {0}.
struct SayCase {
    const char* code;
    const char* key;
    const char* count;
    const char* expected;
};

void PrintTo(const SayCase& c, std::ostream* os) {
    *os << c.code << " " << c.key << " " << c.count;
}

// Uses WithParamInterface because PluralTables is already a Test; TestWithParam would bring in a
// second Test base.
class PluralTablesSay : public PluralTables, public ::testing::WithParamInterface<SayCase> {};

TEST_P(PluralTablesSay, TheFormTheCountTakesInTheEntrysLanguage) {
    engine::LogCapture log;
    EXPECT_EQ(Say(GetParam().code, GetParam().key, {GetParam().count}), GetParam().expected);
}

// Russian goes by the last digits: 21 ends in 1 and takes "one", 22 takes "few", but 11 and 111
// take "many" despite their final 1. French counts 0 as "one", where English uses "other".
INSTANTIATE_TEST_SUITE_P(
    Counts, PluralTablesSay,
    ::testing::Values(
        SayCase{"ru", "runs", "1", "Сыграй 1 забег"}, SayCase{"ru", "runs", "3", "Сыграй 3 забега"},
        SayCase{"ru", "runs", "5", "Сыграй 5 забегов"},
        SayCase{"ru", "runs", "11", "Сыграй 11 забегов"},
        SayCase{"ru", "runs", "21", "Сыграй 21 забег"},
        SayCase{"ru", "runs", "22", "Сыграй 22 забега"},
        SayCase{"ru", "runs", "111", "Сыграй 111 забегов"},
        SayCase{"ru", "runs", "-2", "Сыграй -2 забега"}, SayCase{"en", "runs", "1", "Play 1 run"},
        SayCase{"en", "runs", "0", "Play 0 runs"}, SayCase{"en", "runs", "21", "Play 21 runs"},
        SayCase{"fr", "runs", "0", "Joue 0 partie"}, SayCase{"fr", "runs", "2", "Joue 2 parties"},
        SayCase{"fr", "runs", "1000000", "Joue 1000000 de parties"},
        // A plain text stays a plain text.
        SayCase{"ru", "best", "3", "Рекорд: 3"},
        // Taken from English, so counted the English way: not "one" for 21.
        SayCase{"ru", "shield", "21", "Break 21 hazards"},
        SayCase{"fr", "shield", "0", "Break 0 hazards"},
        SayCase{"ru", "shield", "1", "Break 1 hazard"}));

// The first five calls pass four different unusable counts for one key, yet only one line may be
// logged, and it names the key and the first bad value. The warning is therefore held back per
// entry, not per value.
TEST_F(PluralTables, ACountThatIsNoWholeNumberShowsOtherAndIsLoggedOnce) {
    engine::LogCapture log;
    EXPECT_EQ(Say("ru", "runs", {"много"}), "Сыграй много забега");
    EXPECT_EQ(Say("ru", "runs", {"много"}), "Сыграй много забега");
    EXPECT_EQ(Say("ru", "runs", {"2.5"}), "Сыграй 2.5 забега");
    // The argument goes into the text as given, trailing space included, hence the two spaces
    // before the noun.
    EXPECT_EQ(Say("ru", "runs", {"3 "}), "Сыграй 3  забега");
    EXPECT_EQ(Say("ru", "runs", {""}), "Сыграй  забега");
    EXPECT_EQ(LogLines(log), 1) << log.text();
    EXPECT_TRUE(log.Contains("\"runs\"")) << log.text();
    EXPECT_TRUE(log.Contains("много")) << log.text();
    // Without arguments: the "other" form as written.
    EXPECT_EQ(loc.Get("Translates", "runs"), "Сыграй {0} забега");
    // Twenty digits are more than a 64-bit integer holds, and they must still be shown unchanged.
    // The call comes after the log checks, so this test does not settle whether it is logged.
    EXPECT_EQ(Say("en", "runs", {"99999999999999999999"}), "Play 99999999999999999999 runs");
}

// The binding writes into the Label on the same object. The first text and a change of language
// are given a frame to arrive, while a later SetArguments must show at once, with no frame
// between.
TEST_F(PluralTables, ABoundLabelTakesTheFormOfItsCountAndItsLanguage) {
    engine::SceneObject& row = e.CreateObject("row");
    auto& label = row.AddComponent<uikit::Label>();
    auto& binding = row.AddComponent<text::LocalizationBinding>();
    ASSERT_TRUE(loc.SelectLocale("ru"));
    engine::LogCapture log;
    binding.SetEntry("runs");  // live, with no count yet: nothing to complain about
    binding.SetArguments({"3"});
    e.Frame(1.0 / 60.0);
    EXPECT_EQ(label.text, "Сыграй 3 забега");
    binding.SetArguments({"5"});
    EXPECT_EQ(label.text, "Сыграй 5 забегов");
    // No new arguments are set after the switch: the binding has to keep the 5 and choose its form
    // again by the English rule.
    ASSERT_TRUE(loc.SelectLocale("en"));
    e.Frame(1.0 / 60.0);
    EXPECT_EQ(label.text, "Play 5 runs");
    binding.SetArguments({"1"});
    EXPECT_EQ(label.text, "Play 1 run");
    EXPECT_EQ(LogLines(log), 0) << log.text();
}

// `logged` is part of a message and `lines` the number of lines the load must write. `count` is
// then passed to Get, which must return `shown`; where that is "x", the key itself, the entry was
// left out.
struct FlawCase {
    const char* code;
    const char* entry;  // of key "x"
    const char* logged;
    int lines;
    const char* count;
    const char* shown;
};

void PrintTo(const FlawCase& c, std::ostream* os) {
    *os << c.code << " " << c.entry;
}

class FlawedPluralEntry : public ::testing::TestWithParam<FlawCase> {};

// "play" is a sound neighbour of the flawed "x" and must load whatever is wrong beside it. Only
// one locale is added, so there is no English text to fall back to.
TEST_P(FlawedPluralEntry, IsLoggedNamingFileAndKeyAndTheRestOfTheFileLoads) {
    const FlawCase& c = GetParam();
    engine::Engine e;
    Localization& loc = e.CreateObject("texts").AddComponent<Localization>();
    // Set ahead of InitialiseNow, which then starts in this locale without a SelectLocale call.
    loc.startLocale = c.code;
    engine::LogCapture log;
    const std::string file = std::string(c.code) + ".json";
    ASSERT_TRUE(
        loc.AddLocale(c.code, LocaleJson(std::string(R"("play": "P", "x": )") + c.entry), file));
    // Checked before InitialiseNow and before any lookup, so the flaws must be reported by
    // AddLocale itself.
    EXPECT_EQ(LogLines(log), c.lines) << log.text();
    EXPECT_TRUE(log.Contains(c.logged)) << log.text();
    EXPECT_TRUE(log.Contains(file)) << log.text();
    loc.InitialiseNow();
    EXPECT_EQ(loc.Get("Translates", "play"), "P");
    EXPECT_EQ(loc.Get("Translates", "x", {c.count}), c.shown);
}

// A missing "other" or a form that is not text costs the whole entry, while a needless form is
// dropped alone. Russian with just "one" and "other" lacks two forms, hence 2 lines: 3 would take
// "few" and shows "b 3", but 21 still finds "one" and shows "a 21". With no rule for "zz", even 1
// takes "other".
INSTANTIATE_TEST_SUITE_P(
    Entries, FlawedPluralEntry,
    ::testing::Values(
        FlawCase{"en", R"({"one": "a {0}"})", "\"x\" has no \"other\" form; left out", 1, "2", "x"},
        FlawCase{"en", "{}", "\"x\" has no \"other\" form", 1, "1", "x"},
        FlawCase{"en", R"({"one": "a {0}", "other": 7})", "1 entries are not text", 1, "1", "x"},
        FlawCase{"en", R"({"one": "a {0}", "other": "b {0}", "fewer": "c {0}"})",
                 "\"x\" has \"fewer\", which is no plural form; ignored", 1, "1", "a 1"},
        FlawCase{"en", R"({"one": "a {0}", "few": "c {0}", "other": "b {0}"})",
                 "\"x\" has \"few\", which \"en\" never uses; ignored", 1, "3", "b 3"},
        FlawCase{"ru", R"({"one": "a {0}", "other": "b {0}"})",
                 "\"x\" has no \"few\" form; \"other\" shows for it", 2, "3", "b 3"},
        FlawCase{"ru", R"({"one": "a {0}", "other": "b {0}"})", "\"x\" has no \"many\" form", 2,
                 "21", "a 21"},
        FlawCase{"zz", R"({"one": "a {0}", "other": "b {0}"})", "no plural rule for \"zz\"", 1, "1",
                 "b 1"}));

// The game's own files.

const std::string& ContentLocaleDir() {
    static const std::string dir = std::string(LEAFHOP_CONTENT_DIR) + "/locales";
    return dir;
}

// Reads the file directly, bypassing Localization, so the test can see which forms are really
// written. A file that cannot be read makes parse throw, which fails the test.
nlohmann::json ContentTable(const std::string& code) {
    std::ifstream in(ContentLocaleDir() + "/" + code + ".json");
    return nlohmann::json::parse(in)["tables"]["Translates"];
}

// Texts whose argument is not a number.
const std::set<std::string> kNotACount = {"tutorial_or_press"};

// Goes through each locale, each English text with {0} and 34 counts. For plural entries the
// expected text is built from the raw form that the rule names, then compared with what Get
// returns.
TEST(ContentPlurals, EveryTextWithACountReadsRightForEachCountInEveryLanguage) {
    engine::Engine e;
    engine::LogCapture log;
    Localization& loc = e.CreateObject("texts").AddComponent<Localization>(ContentLocaleDir());
    loc.InitialiseNow();
    // Loading must log nothing, so a shipped file with a flaw of the kinds above stops the test
    // here.
    ASSERT_EQ(LogLines(log), 0) << log.text();
    ASSERT_GE(loc.availableLocales().size(), 5u);

    // 0 to 30 takes in the teens and the endings after them. 101 and 111 part the endings 1 and
    // 11, which Russian treats differently.
    std::vector<int64_t> counts;
    for (int64_t n = 0; n <= 30; ++n) counts.push_back(n);
    counts.insert(counts.end(), {101, 111, 1000});
    const std::regex placeholder(R"(\{[0-9]+\})");
    // English supplies the list of keys, so a key found only in another language is not visited.
    const nlohmann::json english = ContentTable("en");
    std::set<std::string> pluralSomewhere;
    int checked = 0;
    for (const text::LocaleInfo& locale : loc.availableLocales()) {
        SCOPED_TRACE(locale.code);
        // The rule is dereferenced for each count below, so a locale without one has to end the
        // test here.
        const text::PluralRule* rule = text::PluralRuleFor(locale.code);
        ASSERT_NE(rule, nullptr);
        ASSERT_TRUE(loc.SelectLocale(locale.code));
        const nlohmann::json table = ContentTable(locale.code);
        for (const auto& [key, en] : english.items()) {
            // For a plural entry the "other" form stands for the whole when looking for places to
            // fill.
            const std::string pattern =
                en.is_string() ? en.get<std::string>() : en["other"].get<std::string>();
            if (pattern.find("{0}") == std::string::npos || kNotACount.count(key)) continue;
            // As many arguments as the text has places; each gets the count.
            const auto places = static_cast<size_t>(
                std::distance(std::sregex_iterator(pattern.begin(), pattern.end(), placeholder),
                              std::sregex_iterator()));
            const nlohmann::json& raw = table[key];
            if (raw.is_object()) pluralSomewhere.insert(key);
            for (int64_t n : counts) {
                const std::vector<std::string> arguments(places, std::to_string(n));
                const std::string shown = loc.Get("Translates", key, arguments);
                // Each form must show its number: a "one" form that spelled it out as a word would
                // fail here.
                EXPECT_NE(shown.find(std::to_string(n)), std::string::npos) << key << " " << shown;
                EXPECT_FALSE(std::regex_search(shown, placeholder)) << key << " " << shown;
                // A plain text has no forms to compare, so the two checks above are all it gets.
                if (!raw.is_object()) continue;
                const std::string category(text::PluralCategoryName(rule->Select(n)));
                // Every category a count reaches is written out, not left to "other".
                ASSERT_TRUE(raw.contains(category)) << key << " lacks " << category;
                // For Russian and 22 the category is "few", so Get must give the same text as the
                // raw "few" form filled in by Format.
                EXPECT_EQ(shown, Localization::Format(raw[category].get<std::string>(), arguments))
                    << key << " " << n;
                ++checked;
            }
        }
    }
    // Keeps the test from passing without a single plural form compared, as it would if each entry
    // were plain text.
    EXPECT_GT(checked, 0);
    // Russian changes the noun after every count: a text plural in some language is in Russian.
    const nlohmann::json russian = ContentTable("ru");
    for (const std::string& key : pluralSomewhere) EXPECT_TRUE(russian[key].is_object()) << key;
    // The capture has been open since before loading, so this also covers the lookups: none may
    // have logged a warning.
    EXPECT_EQ(LogLines(log), 0) << log.text();
}

class ContentQuestTexts : public ::testing::TestWithParam<SayCase> {};

// The expected sentences are written out by hand. This catches wrong wording in a locale file,
// which the test above cannot see because it takes its expectation from that same file.
TEST_P(ContentQuestTexts, Read) {
    engine::Engine e;
    Localization& loc = e.CreateObject("texts").AddComponent<Localization>(ContentLocaleDir());
    loc.InitialiseNow();
    ASSERT_TRUE(loc.SelectLocale(GetParam().code));
    EXPECT_EQ(loc.Get("Translates", GetParam().key, {GetParam().count}), GetParam().expected);
}

// Rewording one of these texts in a locale file means changing it here too. The counts sit where
// languages part: 0 is plural in Spanish but singular in French, and in Russian 21 and 101 take
// "one" while 12 takes "many".
INSTANTIATE_TEST_SUITE_P(
    Quests, ContentQuestTexts,
    ::testing::Values(SayCase{"ru", "quest_runs", "3", "Сыграй 3 забега"},
                      SayCase{"ru", "quest_shield", "3", "Разбей щитом 3 ловушки"},
                      SayCase{"ru", "quest_runs", "1", "Сыграй 1 забег"},
                      SayCase{"ru", "quest_runs", "8", "Сыграй 8 забегов"},
                      SayCase{"ru", "quest_shield", "21", "Разбей щитом 21 ловушку"},
                      SayCase{"ru", "quest_shield", "12", "Разбей щитом 12 ловушек"},
                      SayCase{"ru", "quest_coins_run", "22", "Собери 22 звезды за один забег"},
                      SayCase{"ru", "quest_coins_total", "40", "Собери 40 звёзд"},
                      SayCase{"ru", "quest_coins_rain", "1", "Поймай 1 звезду в звездопад"},
                      SayCase{"ru", "quest_abilities", "4", "Подбери 4 усилителя"},
                      SayCase{"ru", "quest_score_run", "22", "Набери 22 очка за забег"},
                      SayCase{"ru", "quest_score_total", "101", "Набери 101 очко всего"},
                      SayCase{"en", "quest_runs", "1", "Play 1 run"},
                      SayCase{"en", "quest_runs", "3", "Play 3 runs"},
                      SayCase{"en", "quest_shield", "1", "Break 1 hazard with the shield"},
                      SayCase{"de", "quest_runs", "1", "Spiele 1 Lauf"},
                      SayCase{"de", "quest_runs", "3", "Spiele 3 Läufe"},
                      SayCase{"de", "quest_score_run", "1", "Erreiche 1 Punkt in einem Lauf"},
                      SayCase{"es", "quest_runs", "1", "Juega 1 partida"},
                      SayCase{"es", "quest_runs", "0", "Juega 0 partidas"},
                      SayCase{"fr", "quest_runs", "0", "Joue 0 partie"},
                      SayCase{"fr", "quest_runs", "1", "Joue 1 partie"},
                      SayCase{"fr", "quest_runs", "2", "Joue 2 parties"}));

}  // namespace
