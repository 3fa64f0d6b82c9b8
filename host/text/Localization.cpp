/*
 * Loads texts from one JSON file per language, keeps one locale selected, and answers lookups with
 * a fallback language, plural forms and numbered placeholders. `Initialise` just marks the work;
 * the next `Frame`, or `InitialiseNow` directly, reads the folder, settles the selection, runs the
 * waiting callbacks and then tells the listeners. Until then lookups give the key and selections
 * are stored for later. `locales_` and `infos_` share one order and `selected_` indexes both, so a
 * change to the list must rebuild the one and find the other again by code.
 */
#include "host/text/Localization.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "host/engine/Log.h"
#include "host/storage/ContentFile.h"

namespace text {

// Leaves out the waiting callbacks, the listeners and the record of reported lines: what was
// registered on the original is not called by the copy, and the copy logs its own missing texts. A
// copy made while loading is pending completes in its own `Frame`.
Localization::Localization(const Localization& o)
    : ComponentOf<Localization>(o),
      folder(o.folder),
      startLocale(o.startLocale),
      fallbackLocale(o.fallbackLocale),
      initialiseWhenCreated(o.initialiseWhenCreated),
      locales_(o.locales_),
      infos_(o.infos_),
      selected_(o.selected_),
      pendingIndex_(o.pendingIndex_),
      ready_(o.ready_),
      loading_(o.loading_),
      revision_(o.revision_) {}

void Localization::Created() {
    if (initialiseWhenCreated) Initialise();
}

// Reads nothing yet, which leaves time to set the folder, choose a locale or register callbacks
// before the next `Frame`.
void Localization::Initialise() {
    if (ready_ || loading_) return;
    loading_ = true;
}

// Works with or without an earlier `Initialise`; `Complete` clears `loading_`, so a later `Frame`
// does not load again.
void Localization::InitialiseNow() {
    if (ready_) return;
    loading_ = true;
    Complete();
}

void Localization::Frame() {
    if (loading_) Complete();
}

void Localization::Complete() {
    // Runs while `ready_` is still false, so `AddLocale` does not notify listeners for single
    // files.
    LoadFolder();
    loading_ = false;
    // Set before the callbacks run, so that they can already look up texts and select a locale.
    ready_ = true;
    int start = IndexOf(startLocale);
    // A stored number outranks `startLocale`. It counts in the sorted list, which is known just
    // now; out of range, it is logged and the start locale stays.
    if (pendingIndex_ >= 0) {
        if (static_cast<size_t>(pendingIndex_) < locales_.size())
            start = pendingIndex_;
        else
            engine::LogError("no locale number " + std::to_string(pendingIndex_) + " (there are " +
                             std::to_string(locales_.size()) + "); keeping \"" + startLocale +
                             "\"");
        pendingIndex_ = -1;
    }
    // An unknown start locale gives way to the first in sort order. With no locales at all,
    // `start` stays -1 and nothing is selected.
    if (start < 0 && !locales_.empty()) {
        if (!startLocale.empty())
            engine::LogError("no locale \"" + startLocale + "\"; starting in \"" +
                             locales_.front().info.code + "\"");
        start = 0;
    }
    selected_ = start;
    std::vector<std::function<void()>> callbacks;
    // Emptied before the calls, so the member list is not walked while callbacks run and none of
    // them is kept for another round.
    callbacks.swap(whenReady_);
    for (auto& c : callbacks) c();
    Changed();
}

// Runs the callback at once when loading is over, otherwise stores it for `Complete`. An empty
// function is dropped here, since calling it would throw.
void Localization::WhenReady(std::function<void()> callback) {
    if (!callback) return;
    if (ready_) {
        callback();
        return;
    }
    whenReady_.push_back(std::move(callback));
}

void Localization::LoadFolder() {
    // No folder name is a quiet case; a name that leads nowhere is logged.
    if (folder.empty()) return;
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        engine::LogError("no locale folder " + folder + "; texts show their keys");
        return;
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".json")
            files.push_back(entry.path());
    // Directory order is unspecified; sorting makes files load, and their faults appear in the
    // log, in the same order on each run.
    std::sort(files.begin(), files.end());
    for (const fs::path& p : files) {
        const storage::TextRead file = storage::ReadTextFile(p, storage::kLocaleFileLimit);
        if (!file.ok()) {
            engine::LogError("locale file " + p.string() + " cannot be read (" + file.why +
                             "); skipped");
            continue;
        }
        // The file name gives the code: "de.json" becomes "de". The result can be ignored because
        // `AddLocale` logs its own failures, and the next file is still tried.
        AddLocale(p.stem().string(), file.text, p.string());
    }
}

// Builds the locale aside and puts it in the list at the end, so a malformed file leaves an
// existing locale of the same code as it was. A good one replaces that locale whole; tables are
// not merged. Single bad entries are left out with a log line and the result is still true.
bool Localization::AddLocale(std::string_view code, std::string_view text,
                             std::string_view source) {
    using nlohmann::json;
    auto malformed = [&](const std::string& why) {
        engine::LogError("locale file " + std::string(source) + " is malformed (" + why +
                         "); skipped");
        return false;
    };
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) return malformed("not JSON");
    if (!j.is_object()) return malformed("not an object");
    if (!j.contains("tables") || !j["tables"].is_object()) return malformed("no \"tables\"");
    Locale locale;
    locale.info.code = std::string(code);
    // The code stands in as the display name unless the file gives one.
    locale.info.name = std::string(code);
    if (j.contains("name")) {
        if (!j["name"].is_string()) return malformed("\"name\" is not text");
        locale.info.name = j["name"].get<std::string>();
    }
    if (j.contains("order")) {
        if (!j["order"].is_number_integer()) return malformed("\"order\" is not a whole number");
        locale.order = j["order"].get<int>();
    }
    locale.plural = PluralRuleFor(code);
    int notText = 0;
    int plurals = 0;
    // Each flaw of a plural entry gets its own line: a translator fixes them one by one.
    auto flaw = [&](const std::string& key, const std::string& what) {
        engine::LogError("locale file " + std::string(source) + ": plural entry \"" + key + "\" " +
                         what);
    };
    for (const auto& [tableName, entries] : j["tables"].items()) {
        // A table of the wrong type rejects the whole file, whereas a wrong entry inside a table
        // costs that entry alone.
        if (!entries.is_object()) return malformed("table \"" + tableName + "\" is not an object");
        Table& table = locale.tables[tableName];
        for (const auto& [key, value] : entries.items()) {
            if (value.is_string()) {
                table[key].text = value.get<std::string>();
                continue;
            }
            if (!value.is_object()) {
                ++notText;
                continue;
            }
            Entry entry;
            entry.plural = true;
            bool hasOther = false, allText = true;
            // One form that is not text drops the whole entry, which is then counted once in
            // `notText`.
            for (const auto& [name, form] : value.items()) {
                if (!form.is_string()) {
                    allText = false;
                    break;
                }
                const std::optional<PluralCategory> category = PluralCategoryNamed(name);
                if (!category) {
                    flaw(key, "has \"" + name + "\", which is no plural form; ignored");
                } else if (*category == PluralCategory::Other) {
                    // "other" is stored in `text`, the field plain entries use, so lookups without
                    // a count and all fallbacks read the same place.
                    entry.text = form.get<std::string>();
                    hasOther = true;
                } else if (locale.plural && !locale.plural->Uses(*category)) {
                    flaw(key, "has \"" + name + "\", which \"" + std::string(code) +
                                  "\" never uses; ignored");
                } else {
                    entry.forms.emplace_back(*category, form.get<std::string>());
                }
            }
            if (!allText) {
                ++notText;
                continue;
            }
            if (!hasOther) {
                flaw(key, "has no \"other\" form; left out");
                continue;
            }
            // Missing forms are reported but do not drop the entry. If the rule has "one" and
            // "other" and the file gives "other" alone, one line is logged and "other" serves for
            // both.
            if (locale.plural) {
                for (PluralCategory c : locale.plural->categories) {
                    if (c == PluralCategory::Other) continue;
                    bool has = false;
                    for (const auto& f : entry.forms) has = has || f.first == c;
                    if (!has)
                        flaw(key, "has no \"" + std::string(PluralCategoryName(c)) +
                                      "\" form; \"other\" shows for it");
                }
            }
            ++plurals;
            table[key] = std::move(entry);
        }
    }
    if (notText > 0)
        engine::LogError("locale file " + std::string(source) + ": " + std::to_string(notText) +
                         " entries are not text and were left out");
    if (plurals > 0 && !locale.plural)
        engine::LogError("locale file " + std::string(source) + ": no plural rule for \"" +
                         std::string(code) + "\"; its plural entries show their \"other\" form");

    // Taken as a copy of the code, because sorting moves the indices and rebuilds the list
    // `selectedLocale` points into. With "de" and "en" loaded and "en" selected at 1, adding "cs"
    // of equal order moves "en" to 2, and the code finds it again.
    std::string keepSelected = selectedLocale() ? selectedLocale()->code : std::string();
    int existing = IndexOf(code);
    if (existing >= 0)
        locales_[static_cast<size_t>(existing)] = std::move(locale);
    else
        locales_.push_back(std::move(locale));
    SortLocales();
    if (!keepSelected.empty()) selected_ = IndexOf(keepSelected);
    // Texts on show may have changed when the selected locale itself was replaced. Adding another
    // locale notifies nobody, and before loading is over `Complete` does it.
    if (ready_ && IndexOf(code) == selected_) Changed();
    return true;
}

// Lower `order` comes first, equal ones go by code. Rebuilding `infos_` in the same pass keeps its
// indices equal to those of `locales_`, and ends the life of pointers returned by `selectedLocale`
// earlier.
void Localization::SortLocales() {
    std::stable_sort(locales_.begin(), locales_.end(), [](const Locale& a, const Locale& b) {
        return a.order != b.order ? a.order < b.order : a.info.code < b.info.code;
    });
    infos_.clear();
    for (const Locale& l : locales_) infos_.push_back(l.info);
}

// Gives -1 for an unknown code; callers rely on that sign.
int Localization::IndexOf(std::string_view code) const {
    for (size_t i = 0; i < locales_.size(); ++i)
        if (locales_[i].info.code == code) return static_cast<int>(i);
    return -1;
}

// Null when nothing is selected. The pointer goes into `infos_`, so it must not be kept across
// `AddLocale`.
const LocaleInfo* Localization::selectedLocale() const {
    if (selected_ < 0 || static_cast<size_t>(selected_) >= infos_.size()) return nullptr;
    return &infos_[static_cast<size_t>(selected_)];
}

// Before loading is over the code is stored unchecked and the result is true; `Complete` logs it
// if no such locale turns up.
bool Localization::SelectLocale(std::string_view code) {
    if (!ready_) {
        startLocale = std::string(code);
        // The latest choice wins: an earlier number would otherwise outrank this code in
        // `Complete`.
        pendingIndex_ = -1;
        return true;
    }
    int i = IndexOf(code);
    if (i < 0) {
        engine::LogError("no locale \"" + std::string(code) + "\"; keeping the current one");
        return false;
    }
    return SelectLocale(i);
}

// A negative number fails at once even before loading, since -1 in `pendingIndex_` means no
// choice.
bool Localization::SelectLocale(int index) {
    if (!ready_ && index >= 0) {
        // The folder is read when initialisation completes; the index is checked then.
        pendingIndex_ = index;
        return true;
    }
    if (index < 0 || static_cast<size_t>(index) >= locales_.size()) {
        engine::LogError("no locale number " + std::to_string(index) + " (there are " +
                         std::to_string(locales_.size()) + "); keeping the current one");
        return false;
    }
    // Choosing the current locale again succeeds without waking the listeners.
    if (index == selected_) return true;
    selected_ = index;
    Changed();
    return true;
}

// The listener is not called now, just at later changes. Ids count upwards and are not reused, so
// an old id cannot remove a newer listener.
int Localization::OnLocaleChanged(std::function<void()> listener) {
    int id = nextListener_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
}

// Empties the call but keeps the slot, so a listener that removes itself or another does not shift
// the list `Changed` is walking; `Changed` drops the empty slots afterwards.
void Localization::RemoveLocaleListener(int id) {
    for (auto& l : listeners_)
        if (l.id == id) l.call = nullptr;
}

void Localization::Changed() {
    // Raised before the listeners run, so they already see the new number.
    ++revision_;
    // Walks by index because a listener may add another, and growth would invalidate iterators.
    // The size is read anew each round, so one added now is called in this same pass.
    for (size_t i = 0; i < listeners_.size(); ++i) {
        if (!listeners_[i].call) continue;
        // Runs a copy: the stored function may be emptied by a removal, or moved by growth, while
        // it is still executing.
        std::function<void()> call = listeners_[i].call;
        call();
    }
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [](const Listener& l) { return !l.call; }),
                     listeners_.end());
}

const Localization::Entry* Localization::Lookup(const Locale& locale, std::string_view table,
                                                std::string_view key) const {
    auto t = locale.tables.find(table);
    if (t == locale.tables.end()) return nullptr;
    auto e = t->second.find(key);
    return e == t->second.end() ? nullptr : &e->second;
}

// Asks the selected locale alone: a text found just in the fallback counts as absent, and nothing
// is logged.
bool Localization::Has(std::string_view table, std::string_view key) const {
    const LocaleInfo* sel = selectedLocale();
    return sel && Lookup(locales_[static_cast<size_t>(selected_)], table, key) != nullptr;
}

// `insert` reports true for a new id, so a text drawn again and again costs one log line.
void Localization::ReportOnce(std::string id, const std::string& line) const {
    if (reported_.insert(std::move(id)).second) engine::LogError(line);
}

// Tries the selected locale, then the fallback. It returns the locale along with the entry,
// because the plural rule must come from the language that supplied the text. An empty result
// means the caller shows the key.
Localization::Found Localization::Find(std::string_view table, std::string_view key) const {
    const LocaleInfo* sel = selectedLocale();
    if (sel) {
        const Locale& selected = locales_[static_cast<size_t>(selected_)];
        if (const Entry* e = Lookup(selected, table, key)) return {e, &selected};
    }
    const std::string code = sel ? sel->code : std::string();
    auto reportOnce = [&](std::string_view tail) {
        // The locale code is part of the id, so a key missing in two languages is reported for
        // each. The line breaks keep table "ab" with key "c" apart from table "a" with key "bc".
        std::string id = code;
        id.append("\n").append(table).append("\n").append(key);
        std::string line = "no text for \"";
        line.append(key).append("\" in table \"").append(table).append("\"").append(tail);
        ReportOnce(std::move(id), line);
    };
    int fallback = IndexOf(fallbackLocale);
    // When the fallback is itself the selected locale, it has already been searched.
    if (fallback >= 0 && fallback != selected_) {
        const Locale& other = locales_[static_cast<size_t>(fallback)];
        if (const Entry* e = Lookup(other, table, key)) {
            std::string tail = " in \"";
            tail.append(code).append("\"; showing \"").append(fallbackLocale).append("\"");
            reportOnce(tail);
            return {e, &other};
        }
    }
    reportOnce("; showing the key");
    return {};
}

// Placeholders stay as written here, and a plural entry gives its "other" form. Before loading is
// over the key comes back without a log line.
std::string Localization::Get(std::string_view table, std::string_view key) const {
    if (!ready_) return std::string(key);
    const Found found = Find(table, key);
    return found.entry ? found.entry->text : std::string(key);
}

// Takes the first argument as the count and returns a reference into the entry, which holds until
// that locale is replaced or the list changes. `found.entry` must not be null.
const std::string& Localization::FormFor(const Found& found, std::string_view table,
                                         std::string_view key,
                                         const std::vector<std::string>& arguments) const {
    const Entry& entry = *found.entry;
    // No arguments yet (a binding given its entry before its count): quietly "other".
    if (!entry.plural || !found.locale->plural || arguments.empty()) return entry.text;
    const std::string& count = arguments[0];
    int64_t n = 0;
    const char* end = count.data() + count.size();
    const auto [at, error] = std::from_chars(count.data(), end, n);
    // The whole argument has to be the number: "12" and "-2" pass, while "1.5", "3 apples", " 3"
    // and an empty text do not.
    if (error != std::errc() || at != end) {
        std::string line = "plural entry \"";
        line.append(key).append("\" in table \"").append(table).append("\" was given \"");
        line.append(count).append("\" as its count, not a whole number; showing \"other\"");
        ReportOnce(
            found.locale->info.code + "\ncount\n" + std::string(table) + "\n" + std::string(key),
            line);
        return entry.text;
    }
    // The entry's own language decides, also when it stands in from the fallback locale.
    const PluralCategory category = found.locale->plural->Select(n);
    // A category the entry has no form for falls to `text`, its "other" form.
    for (const auto& [c, form] : entry.forms)
        if (c == category) return form;
    return entry.text;
}

std::string Localization::Get(std::string_view table, std::string_view key,
                              const std::vector<std::string>& arguments) const {
    if (!ready_) return Format(key, arguments);
    const Found found = Find(table, key);
    // The key itself serves as the pattern: a missing "{0} left" with argument "3" still shows "3
    // left".
    if (!found.entry) return Format(key, arguments);
    return Format(FormFor(found, table, key, arguments), arguments);
}

// One pass from left to right; inserted arguments are not scanned, so braces inside them stay as
// they are. Doubled braces stand for one: "{{{0}}}" with "5" writes "{", then "5", then "}",
// giving "{5}".
std::string Localization::Format(std::string_view pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size());
    size_t i = 0;
    while (i < pattern.size()) {
        char c = pattern[i];
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
            out.push_back(c);
            i += 2;
            continue;
        }
        if (c == '{') {
            size_t j = i + 1;
            size_t n = 0;
            bool digits = false;
            // Reads at most five digits, so `n` stays at or below 99999 and cannot overflow.
            // "{123456}" stops before its sixth digit, finds no closing brace there and is copied
            // as text.
            while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9' && j - i < 6) {
                n = n * 10 + static_cast<size_t>(pattern[j] - '0');
                digits = true;
                ++j;
            }
            // A number without an argument stays visible: "{2}" with two arguments is written out
            // as "{2}".
            if (digits && j < pattern.size() && pattern[j] == '}' && n < args.size()) {
                out += args[n];
                i = j + 1;
                continue;
            }
        }
        // A brace that starts no valid placeholder lands here as plain text, and the scan goes on
        // right after it.
        out.push_back(c);
        ++i;
    }
    return out;
}

}  // namespace text
