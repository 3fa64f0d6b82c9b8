#include "host/text/LocalizationBinding.h"

#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/text/Localization.h"

namespace text {

bool LocalizationBinding::Stale() const {
    return !shownOnce_ || entry != shownEntry_ || table != shownTable_ ||
           arguments != shownArguments_;
}

void LocalizationBinding::SetEntry(std::string_view entryKey) {
    entry = std::string(entryKey);
    // Content may point a binding at its entry every frame: only a change costs anything.
    if (isActiveAndEnabled() && Stale()) Refresh();
}

void LocalizationBinding::SetEntry(std::string_view tableName, std::string_view entryKey) {
    table = std::string(tableName);
    SetEntry(entryKey);
}

void LocalizationBinding::SetArguments(std::vector<std::string> values) {
    arguments = std::move(values);
    if (isActiveAndEnabled() && Stale()) Refresh();
}

void LocalizationBinding::Refresh() {
    if (entry.empty()) return;
    const Localization* loc = engine().Find<Localization>();
    source_ = loc;
    if (!loc) {
        if (!toldMissing_)
            engine::LogError("no localization for \"" + entry + "\" on \"" + object().name +
                             "\"; showing the key");
        toldMissing_ = true;
        shown_ = Localization::Format(entry, arguments);
    } else {
        revision_ = loc->revision();
        if (!loc->isReady()) return;  // shown when it is
        shown_ = loc->Get(table, entry, arguments);
    }
    shownOnce_ = true;
    shownEntry_ = entry;
    shownTable_ = table;
    shownArguments_ = arguments;
    uikit::Label* target = label.Get();
    if (!target) target = object().GetComponent<uikit::Label>();
    if (target) target->SetText(shown_);
    if (onText) onText(shown_);
}

void LocalizationBinding::Frame() {
    const Localization* loc = engine().Find<Localization>();
    if (loc != source_ || (loc && loc->revision() != revision_) || Stale()) Refresh();
}

}  // namespace text
