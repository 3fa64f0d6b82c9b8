#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "host/engine/Component.h"
#include "host/engine/Sequence.h"

namespace ui {

// T saves the play area, drawn at the reference 1080 x 1920 whatever the window's size, in the
// screenshot folder as "Screenshot<local date>-<time>.png" ("...-2.png" and on when that name
// is taken, by this session or another), so a screenshot never replaces one. A screenshot that
// cannot be written is lost with one log line; play goes on.
class TakeScreenshot : public engine::ComponentOf<TakeScreenshot> {
  public:
    static constexpr int kWidth = 1080;
    static constexpr int kHeight = 1920;

    // Epoch seconds for the file names; empty: the system's clock. Tests set their own.
    std::function<std::int64_t()> clock;

    // The screenshots written since the game started.
    std::int32_t number() const { return number_; }
    // Where the last one went (empty before the first).
    const std::filesystem::path& lastFile() const { return lastFile_; }

    // The name for a screenshot taken at `epochSeconds`, the `copy`-th of that second (from 1).
    static std::string FileName(std::int64_t epochSeconds, int copy);

  protected:
    void Frame() override;

  private:
    engine::Sequence Capture();

    std::int32_t number_ = 0;
    std::filesystem::path lastFile_;
};

}  // namespace ui
