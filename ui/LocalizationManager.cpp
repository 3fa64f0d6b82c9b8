#include "ui/LocalizationManager.h"

#include "host/engine/Engine.h"
#include "host/text/Localization.h"
#include "ui/LanguageSetting.h"

namespace ui {

void LocalizationManager::ChangeLocale(int localeId) {
    if (active) return;
    StartSequence(Change(localeId));
}

engine::Sequence LocalizationManager::Change(int localeId) {
    active = true;
    co_await engine::Until([this] {
        const text::Localization* l = engine().Find<text::Localization>();
        return l == nullptr || l->isReady();
    });
    // By index only now: before the tables are read the list is empty.
    if (text::Localization* l = engine().Find<text::Localization>();
        l != nullptr && l->SelectLocale(localeId))
        if (const text::LocaleInfo* chosen = l->selectedLocale()) SaveLanguage(chosen->code);
    active = false;
}

}  // namespace ui
