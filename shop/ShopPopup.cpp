/*
 * Finds the managers the shops share and checks a balance against a price.
 */
#include "shop/ShopPopup.h"

#include "host/engine/Engine.h"
#include "progress/MainManager.h"
#include "ui/WidgetManager.h"

namespace shop {

void ShopPopup::FindParts() {
    // Only a handle that is no longer alive is looked up again, so repeated calls are cheap.
    if (!mainManager.alive()) mainManager = engine().Find<progress::MainManager>();
    if (!widgetManager.alive()) widgetManager = engine().Find<ui::WidgetManager>();
}

bool ShopPopup::CanPay(std::int32_t balance, std::int32_t price) {
    if (balance >= price) return true;
    if (ui::WidgetManager* widgets = widgetManager.Get()) widgets->SetDiamondsShop(true);
    return false;
}

void ShopPopup::Handles(engine::HandleVisitor& map) {
    map(mainManager);
    map(widgetManager);
}

}  // namespace shop
