/*
 * Defines the character's skins once and serves them in two forms: a price list for the shop and a
 * figure that can wear them. Both are drawn from the same list of looks, so names and order agree
 * between them. Each form is built on first use and then kept for later calls.
 */
#include "content/Skins.h"

#include <map>
#include <string>

#include "content/Art.h"

namespace content {

namespace {

using SkinAttachment = anim::SkeletonData::Attachment;

// Keeps the shop entry beside the drawn parts, so a skin cannot be sold under one name and dressed
// under another.
struct SkinLook {
    shop::SkinShopManager::Skin price;
    std::vector<SkinAttachment> parts;
};

// Leaves and body swapped for drawn variants; the arms and feet tinted to match the body.
std::vector<SkinAttachment> SkinParts(const char* body, const char* leaves,
                                      engine::Color limbs = {}) {
    // A null name leaves that part as in the stock figure. "frost" for both with a tint gives 1
    // body, 2 leaves and 4 limbs, 7 parts; "acorn" alone gives 1.
    std::vector<SkinAttachment> parts;
    if (body != nullptr)
        parts.push_back({anim::parts::kBody, std::string("hero_body_") + body, {}});
    if (leaves != nullptr) {
        parts.push_back({anim::parts::kEarLeft, std::string("hero_leaf_left_") + leaves, {}});
        parts.push_back({anim::parts::kEarRight, std::string("hero_leaf_right_") + leaves, {}});
    }
    // The default colour means no tint, so it cannot itself be asked for as one.
    if (limbs != engine::Color{})
        for (const char* limb : {anim::parts::kArmLeft, anim::parts::kArmRight,
                                 anim::parts::kLegLeft, anim::parts::kLegRight})
            parts.push_back({limb, "", limbs});
    return parts;
}

// Diamonds come before coins: Look(3, 0, ...) costs 3 diamonds, Look(0, 500, ...) costs 500 coins.
SkinLook Look(std::int32_t diamonds, std::int32_t coins, const char* name,
              std::vector<SkinAttachment> parts) {
    SkinLook look;
    look.price.costDiamonds = diamonds;
    look.price.costCoins = coins;
    look.price.name = name;
    look.parts = std::move(parts);
    return look;
}

// Filled one entry at a time: a braced list of these strings trips a false
// uninitialised-use warning in optimised builds.
const std::vector<SkinLook>& SkinLooks() {
    static const std::vector<SkinLook> looks = [] {
        std::vector<SkinLook> list;
        // Matches the eight entries below; a ninth would still fit, at the cost of a reallocation.
        list.reserve(8);
        // Free and without parts, so it shows the stock figure.
        list.push_back(Look(0, 0, "skin1", {}));
        list.push_back(Look(0, 500, "skin2", SkinParts(nullptr, "autumn")));
        list.push_back(Look(0, 800, "skin3", SkinParts("acorn", nullptr)));
        list.push_back(Look(0, 1200, "skin4",
                            SkinParts("frost", "frost", engine::Color{0.86f, 0.95f, 1.f, 1.f})));
        list.push_back(Look(0, 1500, "skin5",
                            SkinParts("moss", "fern", engine::Color{0.78f, 0.92f, 0.66f, 1.f})));
        list.push_back(
            Look(0, 2500, "skin6",
                 SkinParts("ladybug", nullptr, engine::Color{0.95f, 0.42f, 0.36f, 1.f})));
        list.push_back(
            Look(3, 0, "skin7", SkinParts("berry", "berry", engine::Color{1.f, 0.82f, 0.9f, 1.f})));
        list.push_back(Look(5, 0, "skin8",
                            SkinParts("night", "gold", engine::Color{0.45f, 0.5f, 0.85f, 1.f})));
        return list;
    }();
    return looks;
}

}  // namespace

const std::vector<shop::SkinShopManager::Skin>& SkinCatalogue() {
    static const std::vector<shop::SkinShopManager::Skin> skins = [] {
        std::vector<shop::SkinShopManager::Skin> list;
        for (const SkinLook& look : SkinLooks()) list.push_back(look.price);
        return list;
    }();
    return skins;
}

std::shared_ptr<const anim::SkeletonData> CharacterFigure(float height) {
    // One figure per exact height, shared by all callers that ask for it: 1 and 160 give two
    // separate figures.
    static std::map<float, std::shared_ptr<const anim::SkeletonData>> figures;
    auto& figure = figures[height];
    if (!figure) {
        // The data stays changeable only while it is filled. All skins are added before their
        // drawings are read, and the figure is stored last, so an exception on the way leaves the
        // slot empty for another try.
        std::shared_ptr<anim::SkeletonData> data = anim::StockFigure(height);
        for (const SkinLook& look : SkinLooks()) data->AddSkin(look.price.name, look.parts);
        ReadSkinDrawings(*data);
        figure = data;
    }
    return figure;
}

}  // namespace content
