/*
 * Reads the house ads' cards from JSON, picks and installs the advertising service, and builds the
 * scene object that carries the ad components. Card files go through ReadCard one by one into a
 * list that is loaded on first use, and both the service settings and the ad screens are made from
 * that same list. The ads object is made at most once and is recognised by its AdsInitializer. Its
 * screens come either with it or later, as a flag shared by the last three functions decides.
 */
#include "content/Ads.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "content/ContentFolder.h"
#include "content/screens/HouseAdScreens.h"
#include "host/engine/Log.h"
#include "host/platform/HouseAds.h"
#include "host/storage/ContentFile.h"
#include "run/Replay.h"
#include "services/AdsInitializer.h"
#include "services/AnalyticsSetup.h"
#include "services/BannerAdsManager.h"
#include "services/HouseAdScreen.h"
#include "services/InterstitialAdsManager.h"
#include "services/RewardedAdsManager.h"

namespace content {
namespace {

// A missing key counts as success and leaves `out` as it was, so a picture without "size" keeps
// its default of 100 by 100. False means the key is there but isn't a list of exactly two numbers.
bool ReadVec2(const nlohmann::json& j, const char* key, engine::Vec2& out) {
    // This must come before the lookup: operator[] on a const json object has undefined behaviour
    // when the key is missing.
    if (!j.contains(key)) return true;
    const nlohmann::json& v = j[key];
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
    out = {v[0].get<float>(), v[1].get<float>()};
    return true;
}

bool ReadColour(const std::string& text, engine::Color& out) {
    // The length check leaves exactly six digits, so the value can't go past 0xffffff.
    if (text.size() != 7 || text[0] != '#') return false;
    unsigned value = 0;
    for (char c : text.substr(1)) {
        const int d = std::isdigit(static_cast<unsigned char>(c))
                          ? c - '0'
                          : (c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                  : (c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1));
        if (d < 0) return false;
        // Each digit shifts the earlier ones up by four bits: for "#a8dadc" the value goes 10,
        // then 10 * 16 + 8 = 168, and so on to 0xa8dadc.
        value = value * 16 + static_cast<unsigned>(d);
    }
    out = engine::Color::Hex(value);
    return true;
}

// Nothing of a card is kept once a check fails: the caller gets nullopt and a reason in `error`,
// which LoadHouseAdCards puts in its log line. Each type is checked before its value is taken,
// because get() throws on a wrong type.
std::optional<HouseAdCardData> ReadCard(const std::filesystem::path& path, std::string& error) {
    const storage::TextRead file = storage::ReadTextFile(path, storage::kAdCardFileLimit);
    if (!file.ok()) {
        error = "cannot be read (" + file.why + ")";
        return std::nullopt;
    }
    // With false as the third argument a syntax error gives a discarded value instead of an
    // exception.
    nlohmann::json j = nlohmann::json::parse(file.text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    HouseAdCardData card;
    card.name = path.stem().string();
    for (auto [key, field] : {std::pair{"title", &card.title}, std::pair{"body", &card.body},
                              std::pair{"banner", &card.banner}, std::pair{"icon", &card.icon}}) {
        if (!j.contains(key) || !j[key].is_string() || j[key].get<std::string>().empty()) {
            error = std::string("\"") + key + "\" must be a text";
            return std::nullopt;
        }
        *field = j[key].get<std::string>();
    }
    if (j.contains("offer")) {
        const nlohmann::json& offer = j["offer"];
        // "map:" alone is refused, since more than four characters are needed; "map:a" passes.
        // Whether such a map exists isn't checked here.
        const bool known =
            offer.is_string() &&
            (offer == "skins" || offer == "quests" ||
             (offer.get<std::string>().starts_with("map:") && offer.get<std::string>().size() > 4));
        if (!known) {
            error = "\"offer\" must be \"map:<id>\", \"skins\" or \"quests\"";
            return std::nullopt;
        }
        card.offer = offer.get<std::string>();
    }
    // Without "sky" the card keeps the default colour of HouseAdCardData; a malformed one refuses
    // the card.
    if (j.contains("sky") && (!j["sky"].is_string() || !ReadColour(j["sky"], card.sky))) {
        error = "\"sky\" must be a colour like \"#a8dadc\"";
        return std::nullopt;
    }
    if (j.contains("pictures")) {
        if (!j["pictures"].is_array()) {
            error = "\"pictures\" must be a list";
            return std::nullopt;
        }
        // One bad picture refuses the whole card, not just itself. The pictures keep the order of
        // the list.
        for (const nlohmann::json& p : j["pictures"]) {
            HouseAdCardData::Picture picture;
            if (!p.is_object() || !p.contains("sprite") || !p["sprite"].is_string() ||
                !ReadVec2(p, "at", picture.at) || !ReadVec2(p, "size", picture.size) ||
                (p.contains("angle") && !p["angle"].is_number())) {
                error = "a picture needs a \"sprite\" and may have \"at\", \"size\", \"angle\"";
                return std::nullopt;
            }
            picture.sprite = p["sprite"].get<std::string>();
            picture.angle = p.value("angle", 0.f);
            card.pictures.push_back(std::move(picture));
        }
    }
    return card;
}

// True while EnsureAdsObject must leave the screens out.
bool houseAdScreensLater = false;

}  // namespace

std::vector<HouseAdCardData> LoadHouseAdCards(const std::string& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // If the folder can't be opened, the iterator starts at its end, so the loop doesn't run, the
    // error is logged below and the list comes back empty. The extension must match exactly:
    // "a.JSON" is passed over.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    if (ec) engine::LogError("ads: cannot read the cards in " + folder + ": " + ec.message());
    // Directories are listed in no set order; sorting gives the cards the same order on each run.
    std::sort(files.begin(), files.end());
    std::vector<HouseAdCardData> cards;
    for (const auto& path : files) {
        std::string error;
        if (std::optional<HouseAdCardData> card = ReadCard(path, error))
            cards.push_back(std::move(*card));
        else
            engine::LogError("ads: card " + path.string() + " left out: " + error);
    }
    return cards;
}

const std::vector<HouseAdCardData>& HouseAdCards() {
    static const std::vector<HouseAdCardData> cards = LoadHouseAdCards(ContentFolder() + "/ads");
    return cards;
}

std::unique_ptr<platform::AdService> MakeAdService(AdsMode mode) {
    // Returns before the cards are asked for, so making the disabled service reads no card file.
    if (mode == AdsMode::Off) return platform::MakeDisabledAdService();
    using Format = platform::HouseAds::Format;
    platform::HouseAds::Settings settings;
    settings.failLoads = mode == AdsMode::Fail;
    // The service is told only how many cards there are; their texts and pictures go to
    // BuildHouseAdScreens.
    settings.cards = static_cast<int>(HouseAdCards().size());
    settings.units = {{"Rewarded_Android", Format::Rewarded},
                      {"Rewarded_iOS", Format::Rewarded},
                      {"Interstitial_Android", Format::Interstitial},
                      {"Interstitial_iOS", Format::Interstitial},
                      {"Banner_Android", Format::Banner},
                      {"Banner_iOS", Format::Banner}};
    return std::make_unique<platform::HouseAds>(std::move(settings));
}

void InstallAds(AdsMode mode) {
    platform::InstallAdService(MakeAdService(mode));
    run::Identity().ads = mode == AdsMode::House  ? run::AdsKind::House
                          : mode == AdsMode::Fail ? run::AdsKind::Fail
                                                  : run::AdsKind::Off;
}

void EnsureAdsObject(engine::Engine& e) {
    if (e.Find<services::AdsInitializer>() != nullptr) return;
    engine::SceneObject& ads = e.CreateObject("Ads");
    // Kept inactive until the end, so the initializer has its ids and its three managers before
    // the object goes active.
    ads.SetActive(false);
    ads.KeepAcrossScenes();
    auto& rewarded = ads.AddComponent<services::RewardedAdsManager>();
    auto& interstitial = ads.AddComponent<services::InterstitialAdsManager>();
    auto& banner = ads.AddComponent<services::BannerAdsManager>();
    // After the three, which it asks to load once the service is up.
    auto& initializer = ads.AddComponent<services::AdsInitializer>();
    initializer._androidGameId = "leafhop-android";
    initializer._iOSGameId = "leafhop-ios";
    initializer._testMode = false;
    initializer.rewardedAdsManager = &rewarded;
    initializer.interstitialAdsManager = &interstitial;
    initializer.bannerAdsManager = &banner;
    ads.AddComponent<services::AnalyticsSetup>();
    if (!houseAdScreensLater) BuildHouseAdScreens(e, ads, HouseAdCards());
    ads.SetActive(true);
}

void BuildHouseAdScreensLater(bool later) {
    houseAdScreensLater = later;
}

void EnsureHouseAdScreens(engine::Engine& e) {
    // From now on the ads object brings them itself, should it be made again.
    houseAdScreensLater = false;
    if (e.Find<services::HouseAdScreen>() != nullptr) return;
    engine::SceneObject* ads = nullptr;
    // Found by the same component EnsureAdsObject looks for, so the screens go on the object it
    // made.
    if (auto* initializer = e.Find<services::AdsInitializer>()) ads = &initializer->object();
    if (ads == nullptr) return;  // no ads object yet: EnsureAdsObject builds them with it
    BuildHouseAdScreens(e, *ads, HouseAdCards());
}

}  // namespace content
