/*
 * Keeps a label showing one localized entry, formatted with its arguments. Setters mark the
 * binding as pending and refresh at once if it is active; otherwise the mark waits for a frame
 * step. That step also refreshes when the localization object or its revision differs from the one
 * last used.
 */
#include "host/text/LocalizationBinding.h"

#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/text/Localization.h"

namespace text {

void LocalizationBinding::Changed() {
    pending_ = true;
    if (isActiveAndEnabled()) Refresh();
}

void LocalizationBinding::SetEntry(std::string_view entryKey) {
    // Content may point a binding at its entry every frame: only a change costs anything.
    if (!pending_ && entry_ == entryKey) return;
    entry_.assign(entryKey);
    Changed();
}

void LocalizationBinding::SetEntry(std::string_view tableName, std::string_view entryKey) {
    if (!pending_ && table_ == tableName && entry_ == entryKey) return;
    table_.assign(tableName);
    entry_.assign(entryKey);
    Changed();
}

void LocalizationBinding::SetArguments(std::vector<std::string> values) {
    if (!pending_ && arguments_ == values) return;
    arguments_ = std::move(values);
    Changed();
}

void LocalizationBinding::Refresh() {
    if (entry_.empty()) return;
    const Localization* loc = engine().Find<Localization>();
    source_ = loc;
    if (!loc) {
        if (!toldMissing_)
            engine::LogError("no localization for \"" + entry_ + "\" on \"" + object().name +
                             "\"; showing the key");
        toldMissing_ = true;
        // Without a localization the key itself serves as the pattern, so arguments still fill any
        // placeholders in it.
        shown_ = Localization::Format(entry_, arguments_);
    } else {
        revision_ = loc->revision();
        // Leaving here keeps the pending mark set, so each frame step tries again until the tables
        // are loaded.
        if (!loc->isReady()) return;  // shown when it is
        shown_ = loc->Get(table_, entry_, arguments_);
    }
    pending_ = false;
    // An explicitly assigned label comes first; otherwise one on the same object is used.
    uikit::Label* target = label.Get();
    if (!target) target = object().GetComponent<uikit::Label>();
    if (target) target->SetText(shown_);
    if (onText) onText(shown_);
}

void LocalizationBinding::Frame() {
    const Localization* loc = engine().Find<Localization>();
    if (pending_ || loc != source_ || (loc && loc->revision() != revision_)) Refresh();
}

}  // namespace text
