#pragma once

#include <memory>

#include "host/platform/ReviewPrompt.h"

namespace platform {

// Opens the rating page in the system's browser.
std::unique_ptr<ReviewPrompt> MakeSdlReviewPrompt();

}  // namespace platform
