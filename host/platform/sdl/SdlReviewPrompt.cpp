/*
 * Opens a page through SDL once its address passes a check; a refused address or a failing SDL
 * call is logged and gives false.
 */
#include "host/platform/sdl/SdlReviewPrompt.h"

#include <SDL.h>

#include <string>

#include "host/engine/Log.h"

namespace platform {

namespace {

class SdlReviewPrompt : public ReviewPrompt {
  public:
    bool Open(std::string_view url) override {
        if (!IsWebAddress(url)) {
            engine::LogError("review: \"" + std::string(url) +
                             "\" is not a web address; not opened");
            return false;
        }
        // SDL wants a null-terminated string, which a string_view does not promise, hence the
        // copy.
        const std::string address(url);
        if (SDL_OpenURL(address.c_str()) != 0) {
            engine::LogError("review: the page could not be opened: " +
                             std::string(SDL_GetError()));
            return false;
        }
        return true;
    }
};

}  // namespace

std::unique_ptr<ReviewPrompt> MakeSdlReviewPrompt() {
    return std::make_unique<SdlReviewPrompt>();
}

}  // namespace platform
