/*
 * Connects the rate-the-game popup to its buttons and gives it the store page read from a data
 * file. WireRateUs adds the component, stores the address from StoreAddress in it and registers
 * the actions for rating and for dismissing.
 */
#include "ui/RateUs.h"

#include <nlohmann/json.hpp>

#include "content/ContentFolder.h"
#include "content/ScenePanels.h"
#include "content/screens/Rewards.h"
#include "host/engine/Log.h"
#include "host/storage/ContentFile.h"

namespace content::screens {

// Returns an empty string on failure, after logging the reason, so a bad data file does not stop
// the screens from being set up.
std::string StoreAddress() {
    const std::string path = ContentFolder() + "/data/Store.json";
    const storage::TextRead file = storage::ReadTextFile(path, storage::kDataFileLimit);
    if (!file.ok()) {
        engine::LogError("content: " + path + ": cannot be read (" + file.why +
                         "); rating opens nothing");
        return {};
    }
    // The flags turn exceptions off and allow comments in the file. Malformed text gives a
    // discarded value, which is not an object and so ends in the error below.
    const auto j = nlohmann::json::parse(file.text, nullptr, false, true);
    if (j.is_object() && j.contains("rateUrl") && j["rateUrl"].is_string())
        return j["rateUrl"].get<std::string>();
    engine::LogError("content: " + path + ": no \"rateUrl\"; rating opens nothing");
    return {};
}

void WireRateUs(panels::ScenePanels& panels) {
    engine::SceneObject* popup = panels.Find("RateUs", "RateUs");
    // Leaves before the file is read and before an action is registered.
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
