/*
 * Saves a screenshot by chaining Capture and WritePng; a failed capture skips the write.
 */
#include "host/render/Renderer.h"

namespace render {

bool Renderer::SaveScreenshot(const std::string& path) {
    Image image;
    return Capture(image) && WritePng(image, path);
}

}  // namespace render
