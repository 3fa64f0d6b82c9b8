#pragma once

#include <cstddef>
#include <cstdint>

#include "host/engine/Component.h"
#include "host/engine/Handle.h"

namespace progress {
class MainManager;
}
namespace ui {
class WidgetManager;
}

namespace shop {

// What the shops share: the game state and the screen manager, found before the first frame
// and again whenever they are gone, since a button may reach a shop before its first frame or
// after a scene load; paging through a ring of goods; and the answer to a short balance.
class ShopPopup : public engine::Component {
  public:
    void Handles(engine::HandleVisitor& map) override;

  protected:
    void FirstFrame() override { FindParts(); }
    // A shop that reads more components finds them here too, after these.
    virtual void FindParts();

    // The next and the previous place in a ring of `count` goods, wrapping at either end.
    static std::int32_t RingNext(std::int32_t index, std::size_t count) {
        return index + 1 >= static_cast<std::int32_t>(count) ? 0 : index + 1;
    }
    static std::int32_t RingPrevious(std::int32_t index, std::size_t count) {
        return index <= 0 ? static_cast<std::int32_t>(count) - 1 : index - 1;
    }
    // Whether `balance` covers `price`; when it does not, the diamonds shop opens, where more
    // can be had.
    bool CanPay(std::int32_t balance, std::int32_t price);

    engine::Handle<progress::MainManager> mainManager;
    engine::Handle<ui::WidgetManager> widgetManager;
};

}  // namespace shop
