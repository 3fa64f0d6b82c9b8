/*
 * Holds the one installed ReviewPrompt, which starts as the logging default and is never null, so
 * Review can dereference it unchecked.
 */
#include "host/platform/ReviewPrompt.h"

#include "host/engine/Log.h"

namespace platform {

namespace {

std::unique_ptr<ReviewPrompt>& InstalledReviewPrompt() {
    static std::unique_ptr<ReviewPrompt> prompt = std::make_unique<ReviewPrompt>();
    return prompt;
}

}  // namespace

bool ReviewPrompt::Open(std::string_view url) {
    engine::Log("review: the rating page is " + std::string(url) + " (not opened here)");
    return true;
}

ReviewPrompt& Review() {
    return *InstalledReviewPrompt();
}

std::unique_ptr<ReviewPrompt> InstallReviewPrompt(std::unique_ptr<ReviewPrompt> prompt) {
    // Ownership of the old prompt goes to the caller: once the result is dropped, references taken
    // earlier from Review() dangle.
    auto previous = std::move(InstalledReviewPrompt());
    InstalledReviewPrompt() = prompt ? std::move(prompt) : std::make_unique<ReviewPrompt>();
    return previous;
}

bool IsWebAddress(std::string_view url) {
    return url.starts_with("https://") || url.starts_with("http://");
}

}  // namespace platform
