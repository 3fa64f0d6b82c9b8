#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/engine/Handle.h"
#include "host/engine/SceneObject.h"
#include "host/text/LocalizationBinding.h"
#include "host/uikit/Image.h"
#include "host/uikit/Label.h"
#include "shop/ShopPopup.h"

namespace shop {

// The main menu's map picker: one map at a time in a ring. An owned map on show becomes the
// map of the next runs at once; one not owned shows its lock and its price in coins.
class MapsManager : public engine::ComponentOf<MapsManager, ShopPopup> {
  public:
    struct Map {
        std::string id;     // the key in the saved maps and the selected map
        std::string title;  // locale key of its name
        std::string background;
        std::int32_t coinsPrice = 0;
        std::int32_t diamongPrice = 0;  // declared; unused
        bool isNotAvailable = false;    // declared; unused
    };

    std::vector<Map> maps;
    engine::Handle<engine::SceneObject> purchaseButton;
    engine::Handle<engine::SceneObject> comingSoonTitle;  // declared; unused
    engine::Handle<engine::SceneObject> playButton;
    engine::Handle<engine::SceneObject> lockIcon;
    engine::Handle<uikit::Image> backgroundImage;
    engine::Handle<uikit::Label> TMPtitle;  // declared; the title shows through localizedTitle
    engine::Handle<uikit::Label> TMPprice;
    engine::Handle<text::LocalizationBinding> localizedTitle;

    // Shows the selected map; set-up calls it, and the picker itself once set-up has run.
    void Initialize();
    void Left();
    void Right();
    void PurchaseMap();
    std::int32_t currentIndex() const { return currentIndex_; }

    void Handles(engine::HandleVisitor& map) override;

  protected:
    void FirstFrame() override;

  private:
    void RenderButtons();
    const Map* Shown() const;

    std::int32_t currentIndex_ = 0;
};

}  // namespace shop
