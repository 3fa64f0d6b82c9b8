#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "host/engine/Component.h"
#include "host/engine/Sequence.h"

namespace ui {

// T saves the play area, drawn at the reference 1080 x 1920 whatever the window's size, as
// "Screenshot<n>.png" in the screenshot folder. A screenshot that cannot be written is lost
// with one log line; play goes on.
class TakeScreenshot : public engine::ComponentOf<TakeScreenshot> {
  public:
    static constexpr int kWidth = 1080;
    static constexpr int kHeight = 1920;

    // The screenshots written since the game started.
    std::int32_t number() const { return number_; }
    // Where the last one went (empty before the first).
    const std::filesystem::path& lastFile() const { return lastFile_; }

  protected:
    void Frame() override;

  private:
    engine::Sequence Capture();

    std::int32_t number_ = 0;
    std::filesystem::path lastFile_;
};

}  // namespace ui
