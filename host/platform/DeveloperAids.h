#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

#include "host/render/RasterImage.h"

namespace platform {

// What the developer aids ask of the machine: where screenshots go, whether the frame-rate
// overlay starts shown, a capture of the play area, and the process's memory figures.
struct DeveloperSettings {
    std::filesystem::path screenshotFolder;  // empty: the pictures folder
    bool showFps = false;
};
DeveloperSettings& Developer();

// The desktop's pictures folder: XDG_PICTURES_DIR from the environment or
// ~/.config/user-dirs.dirs, else ~/Pictures. Empty when there is no home.
std::filesystem::path PicturesFolder();

// The window draws the next frame's play area at this size (letterbox excluded) and then reads
// it back. Without a window the capture fails.
struct ScreenCaptureHooks {
    std::function<void(int width, int height)> drawNextFrameAt;
    std::function<bool(render::Image& out)> capture;
};
void InstallScreenCapture(ScreenCaptureHooks hooks);
void DrawNextFrameAt(int width, int height);
bool CaptureFrame(render::Image& out);

// Bytes the process holds in memory (resident) and has taken from the heap; 0 when unknown.
std::int64_t ResidentBytes();
std::int64_t HeapBytes();

}  // namespace platform
