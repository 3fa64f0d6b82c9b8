#pragma once

#include <string>

#include "host/engine/Component.h"

namespace progress {

// A line an animal could say; the greeting itself comes from the dialog packs.
class AnimalDialog : public engine::ComponentOf<AnimalDialog> {
  public:
    std::string text;
};

}  // namespace progress
