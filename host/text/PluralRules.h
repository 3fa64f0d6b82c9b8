#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace text {

// The CLDR plural categories: which form of a word a count takes in a language.
enum class PluralCategory : uint8_t { Zero, One, Two, Few, Many, Other };
inline constexpr int kPluralCategoryCount = 6;

// "zero", "one", "two", "few", "many", "other": the names locale files use.
std::string_view PluralCategoryName(PluralCategory category);
std::optional<PluralCategory> PluralCategoryNamed(std::string_view name);

// A language's rule for whole counts, as CLDR states it (the count's sign does not matter).
struct PluralRule {
    std::string_view language;
    PluralCategory (*select)(uint64_t count);
    // Every category `select` can give, "other" included even where no whole count reaches it
    // (in Russian it is the form for fractions).
    std::span<const PluralCategory> categories;

    PluralCategory Select(int64_t count) const {
        return select(count < 0 ? 0 - static_cast<uint64_t>(count) : static_cast<uint64_t>(count));
    }
    bool Uses(PluralCategory category) const;
};

// The rules of the languages the game ships. A table rather than a full internationalisation
// library: the browser build would carry ~30 MB of its data for these five rules.
std::span<const PluralRule> PluralRules();
// The rule of a locale code's language ("ru", "ru-RU", "pt_BR" -> "pt"); null for a language
// this table lacks.
const PluralRule* PluralRuleFor(std::string_view localeCode);

}  // namespace text
