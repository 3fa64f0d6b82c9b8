#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Takes the player to the game's page to rate it. The default opens nothing and writes a log
// line (headless runs and tests); the desktop installs one that opens the address in the
// browser.
class ReviewPrompt {
  public:
    virtual ~ReviewPrompt() = default;
    // False when the page could not be opened.
    virtual bool Open(std::string_view url);
};

// Records what it was asked to open, for tests.
class RecordingReviewPrompt : public ReviewPrompt {
  public:
    bool Open(std::string_view url) override {
        opened.emplace_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

ReviewPrompt& Review();
// Installs a prompt (none: the default) and hands back the previous one.
std::unique_ptr<ReviewPrompt> InstallReviewPrompt(std::unique_ptr<ReviewPrompt> prompt);
// Only web addresses are handed to the opener: anything else could start a program.
bool IsWebAddress(std::string_view url);

}  // namespace platform
