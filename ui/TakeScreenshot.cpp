/*
 * Captures the play area to a PNG when T is pressed. The work runs as a sequence because the frame
 * must be drawn before it can be read: Capture requests the size, waits for the end of the frame,
 * then reads, picks a folder and writes. Each failure logs one line and ends the sequence.
 */
#include "ui/TakeScreenshot.h"

#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/platform/DeveloperAids.h"
#include "host/render/Image.h"

namespace ui {

void TakeScreenshot::Frame() {
    if (engine().input().KeyDown(engine::Key::T)) StartSequence(Capture());
}

engine::Sequence TakeScreenshot::Capture() {
    // This frame's play area is drawn at the reference size, then read back once drawn.
    platform::DrawNextFrameAt(kWidth, kHeight);
    co_await engine::EndOfFrame();
    render::Image image;
    if (!platform::CaptureFrame(image)) {
        engine::LogError("screenshot not taken: there is no screen to read");
        co_return;
    }
    const std::filesystem::path& configured = platform::Developer().screenshotFolder;
    // A configured folder wins even if it does not exist: the pictures folder stands in only for
    // an empty setting.
    const std::filesystem::path folder =
        configured.empty() ? platform::PicturesFolder() : configured;
    // With an error code is_directory reports failure as false instead of throwing.
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) {
        engine::LogError("screenshot not saved: no folder " + folder.string());
        co_return;
    }
    const int n = engine().random().Range(0, 10000000);
    const std::filesystem::path file = folder / ("Screenshot" + std::to_string(n) + ".png");
    if (!render::WritePng(image, file.string())) {
        engine::LogError("screenshot not saved: " + file.string() + " cannot be written");
        co_return;
    }
    // Reached only after a successful write, so the count and the last path move together.
    ++number_;
    lastFile_ = file;
    engine::Log("screenshot saved: " + file.string());
}

}  // namespace ui
