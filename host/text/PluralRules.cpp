#include "host/text/PluralRules.h"

#include <array>

namespace text {

namespace {

using C = PluralCategory;

constexpr std::array<std::string_view, kPluralCategoryCount> kNames = {"zero", "one",  "two",
                                                                       "few",  "many", "other"};

// The whole-number cases of the CLDR rules (v = 0, e = 0: counts are whole and never written
// with an exponent).

// en, de: one: i = 1
C OneForOne(uint64_t n) {
    return n == 1 ? C::One : C::Other;
}

// es: one: n = 1; many: i != 0 and i % 1000000 = 0
C Spanish(uint64_t n) {
    if (n == 1) return C::One;
    if (n != 0 && n % 1000000 == 0) return C::Many;
    return C::Other;
}

// fr: one: i = 0,1; many: i != 0 and i % 1000000 = 0
C French(uint64_t n) {
    if (n <= 1) return C::One;
    if (n % 1000000 == 0) return C::Many;
    return C::Other;
}

// ru: one: i % 10 = 1 and i % 100 != 11; few: i % 10 = 2..4 and i % 100 != 12..14;
// many: the remaining whole numbers; other: fractions only
C Russian(uint64_t n) {
    const uint64_t last = n % 10, lastTwo = n % 100;
    if (last == 1 && lastTwo != 11) return C::One;
    if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) return C::Few;
    return C::Many;
}

constexpr std::array kOneOther = {C::One, C::Other};
constexpr std::array kOneManyOther = {C::One, C::Many, C::Other};
constexpr std::array kOneFewManyOther = {C::One, C::Few, C::Many, C::Other};

constexpr std::array kRules = {
    PluralRule{"de", OneForOne, kOneOther},      PluralRule{"en", OneForOne, kOneOther},
    PluralRule{"es", Spanish, kOneManyOther},    PluralRule{"fr", French, kOneManyOther},
    PluralRule{"ru", Russian, kOneFewManyOther},
};

bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != b[i]) return false;
    }
    return true;
}

}  // namespace

std::string_view PluralCategoryName(PluralCategory category) {
    return kNames[static_cast<size_t>(category)];
}

std::optional<PluralCategory> PluralCategoryNamed(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<PluralCategory>(i);
    return std::nullopt;
}

bool PluralRule::Uses(PluralCategory category) const {
    for (PluralCategory c : categories)
        if (c == category) return true;
    return false;
}

std::span<const PluralRule> PluralRules() {
    return kRules;
}

const PluralRule* PluralRuleFor(std::string_view localeCode) {
    const std::string_view language = localeCode.substr(0, localeCode.find_first_of("-_"));
    for (const PluralRule& rule : kRules)
        if (SameLetters(language, rule.language)) return &rule;
    return nullptr;
}

}  // namespace text
