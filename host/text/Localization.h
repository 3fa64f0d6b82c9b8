#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/engine/Component.h"
#include "host/text/PluralRules.h"

namespace text {

struct LocaleInfo {
    std::string code;  // the file's name: "en" for en.json
    std::string name;  // as the language calls itself: "English", "Русский"
};

// The interface's texts: for each locale, string tables of keyed entries, read from
// <folder>/<code>.json:
//
//   {"name": "English", "order": 0,
//    "tables": {"Translates": {"best_score": "Best: {0}",
//                              "quest_runs": {"one": "Play {0} run", "other": "Play {0} runs"},
//                              ...}}}
//
// An entry is a text, or a plural entry: one text per CLDR category ("zero", "one", "two",
// "few", "many", "other") of which the language's rule picks one by the count, the entry's
// first argument. "other" is required; it also stands in for a category left out, and for a
// count that is not a whole number.
//
// Locales are listed by "order", then by code. Loading starts when the component is created
// (or on Initialise) and completes on the next frame step, after which `isReady` holds, the
// ready callbacks run and the locale-changed listeners hear of it. A file that cannot be read
// is logged in one line naming it and skipped; the others load.
class Localization : public engine::ComponentOf<Localization> {
  public:
    std::string folder;
    std::string startLocale = "en";
    std::string fallbackLocale = "en";  // where an entry missing from a locale is taken from
    bool initialiseWhenCreated = true;

    Localization() = default;
    explicit Localization(std::string localesFolder) : folder(std::move(localesFolder)) {}
    // Copies the settings and the loaded tables; not the callbacks.
    Localization(const Localization& other);

    // Starts loading; it completes on the next frame step. A second call while loading or
    // once ready does nothing.
    void Initialise();
    // Loads at once (tools, tests).
    void InitialiseNow();
    bool isReady() const { return ready_; }
    bool isInitialising() const { return loading_; }
    // Runs `callback` once initialisation has completed: at once if it already has.
    void WhenReady(std::function<void()> callback);

    const std::vector<LocaleInfo>& availableLocales() const { return infos_; }
    int selectedIndex() const { return selected_; }
    const LocaleInfo* selectedLocale() const;
    // Changes the texts and tells the listeners. Before initialisation has completed, the
    // choice is kept and applied when it does (an index is checked against the list then,
    // since the folder's locales are not known yet). An unknown locale is logged and changes
    // nothing.
    bool SelectLocale(std::string_view code);
    bool SelectLocale(int index);

    int OnLocaleChanged(std::function<void()> listener);
    void RemoveLocaleListener(int id);
    // Moves on every time the texts change (ready, locale switched), for bindings that poll.
    uint64_t revision() const { return revision_; }

    // The entry of `table` under `key` in the selected locale, else in the fallback locale;
    // if neither has it, the key itself (each missing entry is logged once). Before
    // initialisation has completed, the key, without a log line. A plural entry gives its
    // "other" form here; with arguments, the form its count takes in the entry's language.
    std::string Get(std::string_view table, std::string_view key) const;
    std::string Get(std::string_view table, std::string_view key,
                    const std::vector<std::string>& arguments) const;
    bool Has(std::string_view table, std::string_view key) const;
    // Puts arguments[n] where "{n}" stands; "{{" and "}}" are literal braces; a placeholder
    // with no argument is left as written.
    static std::string Format(std::string_view pattern, const std::vector<std::string>& arguments);

    // Adds (or replaces) a locale from JSON text in the file format above; false, with one log
    // line naming `source`, when it is malformed.
    bool AddLocale(std::string_view code, std::string_view json, std::string_view source);

  protected:
    void Created() override;
    void Frame() override;

  private:
    struct Entry {
        std::string text;  // the whole text; a plural entry's "other" form
        std::vector<std::pair<PluralCategory, std::string>> forms;  // a plural entry's others
        bool plural = false;
    };
    using Table = std::map<std::string, Entry, std::less<>>;
    struct Locale {
        LocaleInfo info;
        int order = 1 << 20;
        const PluralRule* plural = nullptr;  // null: plural entries show "other"
        std::map<std::string, Table, std::less<>> tables;
    };
    struct Found {
        const Entry* entry = nullptr;
        const Locale* locale = nullptr;
    };

    void LoadFolder();
    void Complete();
    void SortLocales();
    int IndexOf(std::string_view code) const;
    const Entry* Lookup(const Locale& locale, std::string_view table, std::string_view key) const;
    // The entry in the selected locale, else in the fallback one; logs a missing entry once.
    Found Find(std::string_view table, std::string_view key) const;
    const std::string& FormFor(const Found& found, std::string_view table, std::string_view key,
                               const std::vector<std::string>& arguments) const;
    void ReportOnce(std::string id, const std::string& line) const;
    void Changed();

    std::vector<Locale> locales_;
    std::vector<LocaleInfo> infos_;
    int selected_ = -1;
    int pendingIndex_ = -1;  // chosen by index before the folder was read
    bool ready_ = false;
    bool loading_ = false;
    uint64_t revision_ = 0;
    std::vector<std::function<void()>> whenReady_;
    struct Listener {
        int id;
        std::function<void()> call;
    };
    std::vector<Listener> listeners_;
    int nextListener_ = 1;
    mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace text
