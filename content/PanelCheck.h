#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "content/ScenePanels.h"
#include "host/uikit/TextMeasure.h"

namespace content::panels {

// The texts of every locale: locale code -> key -> text, from the locales folder (a plural
// entry by its longest form).
using LocaleTexts = std::map<std::string, std::map<std::string, std::string, std::less<>>>;
LocaleTexts ReadLocaleTexts(const std::string& folder);

struct LayoutCheck {
    engine::Vec2 screen{1080.f, 1920.f};  // window size in pixels
    // Sizes a text in canvas units; the real font's when given, else the estimate.
    uikit::TextMeasurer measure;
    const LocaleTexts* locales = nullptr;
};

// Builds the panel (and the panel it sits in) alone at the check's window size and reports,
// a line each as "FILE:LINE: what": an element outside its parent that is not marked
// "outside", two siblings that overlap where neither is marked "overlap" (stretched
// backgrounds excepted), and a text that does not fit its box in some locale.
std::vector<std::string> CheckLayout(const PanelLibrary& library, const PanelFile& file,
                                     const LayoutCheck& check);

}  // namespace content::panels
