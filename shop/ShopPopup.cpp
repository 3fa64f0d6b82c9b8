#include "shop/ShopPopup.h"

#include "host/engine/Engine.h"
#include "progress/MainManager.h"
#include "ui/WidgetManager.h"

namespace shop {

void ShopPopup::FindParts() {
    if (!mainManager.alive()) mainManager = engine().Find<progress::MainManager>();
    if (!widgetManager.alive()) widgetManager = engine().Find<ui::WidgetManager>();
}

void ShopPopup::Handles(engine::HandleVisitor& map) {
    map(mainManager);
    map(widgetManager);
}

}  // namespace shop
