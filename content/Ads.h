#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/engine/Color.h"
#include "host/engine/Engine.h"

namespace platform {
class AdService;
}

namespace content {

// One promotional card of the house ads (content/ads/*.json): its texts as entries of the
// string table, the colour behind its art, and the pictures of the art, in canvas units from
// the middle of the art box.
struct HouseAdCardData {
    struct Picture {
        std::string sprite;
        engine::Vec2 at;
        engine::Vec2 size{100.f, 100.f};
        float angle = 0.f;
    };
    std::string name;
    std::string title;
    std::string body;
    std::string banner;
    std::string icon;
    // What the card offers, so it is shown only while that is open to the player: "map:<id>"
    // (a map not owned), "skins" (a skin not owned, away from the skin shop) or "quests" (the
    // day's quests not all done, away from the quests screen). None: a card that offers
    // nothing, shown when no other card is open.
    std::string offer;
    engine::Color sky = engine::Color::Hex(0xcdeac0);
    std::vector<Picture> pictures;
};

// The cards, in file-name order, read once. A file that cannot be read is left out with a log
// line.
const std::vector<HouseAdCardData>& HouseAdCards();
std::vector<HouseAdCardData> LoadHouseAdCards(const std::string& folder);

enum class AdsMode { House, Off, Fail };
// The advertising service for a mode: the house cards, none, or house cards that never fill.
std::unique_ptr<platform::AdService> MakeAdService(AdsMode mode);
// Installs the service of a mode as the program's, and the runs it records note the mode (a
// resurrection by ad plays out on the same ads when the run is watched).
void InstallAds(AdsMode mode);

// The object that keeps the ads and analytics across scenes: the ad components, the analytics
// set-up and the canvas the house ads are drawn on (unless that is left for later, below).
void EnsureAdsObject(engine::Engine& e);

// In the window nothing of the first frame shows the house ads, so their screens are built
// once it has been shown: while this is on, EnsureAdsObject leaves them out and
// EnsureHouseAdScreens builds them. Off (the headless runs and the tests) they come with the
// ads object, in the same place as ever.
void BuildHouseAdScreensLater(bool later);
// Builds the house ads' screens if they are not there yet.
void EnsureHouseAdScreens(engine::Engine& e);

}  // namespace content
