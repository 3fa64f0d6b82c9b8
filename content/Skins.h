#pragma once

#include <memory>
#include <vector>

#include "host/anim/SkeletonData.h"
#include "shop/SkinShopManager.h"

namespace content {

// The skins the shop sells, in its order; the first is owned from the first launch.
const std::vector<shop::SkinShopManager::Skin>& SkinCatalogue();

// The character's figure with the stock motions and every skin's look. `height` scales the
// motions to the figure's space: 1 in the world, the preview's pixels per unit on a screen.
std::shared_ptr<const anim::SkeletonData> CharacterFigure(float height = 1.f);

}  // namespace content
