/*
 * Puts the rating component on its popup, gives it the store address read from the content data,
 * and registers its buttons: one rates, the other two cancel.
 */
#include "ui/RateUs.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "content/ContentFolder.h"
#include "content/ScenePanels.h"
#include "content/screens/Rewards.h"
#include "host/engine/Log.h"

namespace content::screens {

std::string StoreAddress() {
    const std::string path = ContentFolder() + "/data/Store.json";
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // With exceptions off, broken or empty text gives a discarded value, which is not an object. A
    // missing file therefore ends at the log line below and an empty address, just as a missing
    // key does. Comments in the JSON are accepted.
    const auto j = nlohmann::json::parse(text.str(), nullptr, false, true);
    if (j.is_object() && j.contains("rateUrl") && j["rateUrl"].is_string())
        return j["rateUrl"].get<std::string>();
    engine::LogError("content: " + path + ": no \"rateUrl\"; rating opens nothing");
    return {};
}

void WireRateUs(panels::ScenePanels& panels) {
    engine::SceneObject* popup = panels.Find("RateUs", "RateUs");
    if (!popup) return;
    auto& rate = popup->AddComponent<::ui::RateUs>();
    rate.storeUrl = StoreAddress();
    engine::Handle<::ui::RateUs> rh = &rate;
    panels.Register("Rate", [rh] {
        if (::ui::RateUs* r = rh.Get()) r->Rate();
    });
    // Closing the card is a dismissal, as "later" is.
    for (const char* name : {"RateLater", "CloseRateUs"})
        panels.Register(name, [rh] {
            if (::ui::RateUs* r = rh.Get()) r->Cancel();
        });
}

}  // namespace content::screens
