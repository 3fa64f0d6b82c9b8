/*
 * Checks how counts are sorted into plural categories, language by language. A rule is looked up
 * with PluralRuleFor, its Select is fed counts, and the category that comes back is compared with
 * a hand-written table. Other tests cover the lookup by locale code, the two ends of the 64-bit
 * range and the way from a category to its name and back. With LEAFHOP_TEST_ICU defined, the rules
 * are also compared with ICU over a long list of counts.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "host/text/PluralRules.h"

#ifdef LEAFHOP_TEST_ICU
#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/strenum.h>
#include <unicode/unistr.h>

#include <memory>
#endif

namespace {

using text::PluralCategory;
using text::PluralRuleFor;

struct RuleCase {
    const char* language;
    PluralCategory category;
    // Negative counts stand beside positive ones because only the size matters: -21 is One in
    // Russian just as 21 is.
    std::vector<int64_t> counts;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RuleCase.
void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.language << " " << text::PluralCategoryName(c.category);
}

class PluralRuleCases : public ::testing::TestWithParam<RuleCase> {};

TEST_P(PluralRuleCases, GiveTheCategoryOfEachCount) {
    const text::PluralRule* rule = PluralRuleFor(GetParam().language);
    // Ends the test here when there is no rule, since the loop below dereferences it.
    ASSERT_NE(rule, nullptr);
    for (int64_t n : GetParam().counts)
        EXPECT_EQ(text::PluralCategoryName(rule->Select(n)),
                  text::PluralCategoryName(GetParam().category))
            << n;
}

// Written out by hand from the CLDR charts: the counts where each language turns.
INSTANTIATE_TEST_SUITE_P(
    Languages, PluralRuleCases,
    ::testing::Values(
        RuleCase{"ru", PluralCategory::One, {1, 21, 31, 91, 101, 121, 1001, 100001, -1, -21}},
        RuleCase{"ru", PluralCategory::Few, {2, 3, 4, 22, 23, 24, 34, 102, 104, 1002, -3}},
        RuleCase{
            "ru", PluralCategory::Many, {0,  5,  6,  9,   10,  11,  12,  13,  14,   15,      19,
                                         20, 25, 30, 100, 111, 112, 114, 211, 1000, 1000000, -11}},
        RuleCase{"en", PluralCategory::One, {1, -1}},
        RuleCase{"en", PluralCategory::Other, {0, 2, 11, 21, 101, 1000, 1000000}},
        RuleCase{"de", PluralCategory::One, {1}},
        RuleCase{"de", PluralCategory::Other, {0, 2, 21, 101, 1000000}},
        RuleCase{"fr", PluralCategory::One, {0, 1, -1}},
        RuleCase{"fr", PluralCategory::Other, {2, 21, 101, 1000, 1000001, 999999}},
        RuleCase{"fr", PluralCategory::Many, {1000000, 2000000, 1000000000}},
        RuleCase{"es", PluralCategory::One, {1}},
        RuleCase{"es", PluralCategory::Other, {0, 2, 21, 101, 1000, 1000001}},
        RuleCase{"es", PluralCategory::Many, {1000000, 3000000}}));

// The part before '-' or '_' decides, whatever its case, and it must match whole: "russian" is not
// taken for "ru", and "-ru" has nothing before its dash.
TEST(PluralRules, AreFoundByTheLanguageOfALocaleCode) {
    struct Case {
        const char* code;
        const char* language;  // null: none
    };
    for (const Case& c : {Case{"ru", "ru"}, Case{"ru-RU", "ru"}, Case{"RU", "ru"},
                          Case{"fr_CA", "fr"}, Case{"de-AT", "de"}, Case{"pt-BR", nullptr},
                          Case{"russian", nullptr}, Case{"", nullptr}, Case{"-ru", nullptr}}) {
        const text::PluralRule* rule = PluralRuleFor(c.code);
        if (!c.language) {
            EXPECT_EQ(rule, nullptr) << c.code;
            continue;
        }
        ASSERT_NE(rule, nullptr) << c.code;
        EXPECT_EQ(rule->language, c.language) << c.code;
    }
}

TEST(PluralRules, TakeTheSizeOfTheMostNegativeCount) {
    // Its magnitude does not fit a signed count: ...808 is "many" in Russian.
    EXPECT_EQ(PluralRuleFor("ru")->Select(std::numeric_limits<int64_t>::min()),
              PluralCategory::Many);
    // The largest count fits as it is; its last digit 7 makes it Many.
    EXPECT_EQ(PluralRuleFor("ru")->Select(std::numeric_limits<int64_t>::max()),
              PluralCategory::Many);  // ...807
}

TEST(PluralCategories, ReadTheirNamesBack) {
    // Relies on the categories being numbered from 0 without gaps up to the count.
    for (int i = 0; i < text::kPluralCategoryCount; ++i) {
        const auto c = static_cast<PluralCategory>(i);
        EXPECT_EQ(text::PluralCategoryNamed(text::PluralCategoryName(c)), c);
    }
    EXPECT_EQ(text::PluralCategoryNamed("One"), std::nullopt);
    EXPECT_EQ(text::PluralCategoryNamed("several"), std::nullopt);
}

#ifdef LEAFHOP_TEST_ICU
// The library the rules come from, as the reference: every count up to 20000, around a million and
// at its multiples falls in the same category, and each language has the same categories.
TEST(PluralRules, AgreeWithTheReferenceLibrary) {
    for (const text::PluralRule& rule : text::PluralRules()) {
        SCOPED_TRACE(std::string(rule.language));
        // Has to start as success: ICU calls return at once when handed a status that already
        // holds a failure.
        UErrorCode status = U_ZERO_ERROR;
        const icu::Locale locale(std::string(rule.language).c_str());
        std::unique_ptr<icu::PluralRules> reference(icu::PluralRules::forLocale(locale, status));
        ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);

        std::set<std::string> theirs, ours;
        std::unique_ptr<icu::StringEnumeration> keywords(reference->getKeywords(status));
        ASSERT_TRUE(U_SUCCESS(status));
        while (const char* k = keywords->next(nullptr, status)) theirs.insert(k);
        // Compared as sets, so order is free, but a category listed on one side only fails even if
        // no count below reaches it.
        for (PluralCategory c : rule.categories)
            ours.insert(std::string(text::PluralCategoryName(c)));
        EXPECT_EQ(ours, theirs);

        std::vector<int64_t> counts;
        for (int64_t n = 0; n <= 20000; ++n) counts.push_back(n);
        for (int64_t n = 999000; n <= 1001000; ++n) counts.push_back(n);
        for (int64_t m = 2; m <= 20; ++m) counts.push_back(m * 1000000);
        counts.push_back(1000000000);
        int disagree = 0;
        for (int64_t n : counts) {
            // Made anew for each count because toUTF8String appends to the string it is given.
            std::string expected;
            reference->select(static_cast<double>(n)).toUTF8String(expected);
            const std::string_view got = text::PluralCategoryName(rule.Select(n));
            // The right side runs only on a mismatch, so disagree counts them all while just the
            // first five are printed.
            if (got != expected && ++disagree <= 5)
                ADD_FAILURE() << n << ": " << got << ", the reference says " << expected;
        }
        EXPECT_EQ(disagree, 0);
    }
}
#endif

}  // namespace
