/*
 * Drives a debug overlay, toggled with F3, that shows frame rate, memory use and cloud sync
 * status. Frame smooths the frame time on each call, then stops early if the overlay is hidden;
 * otherwise it refreshes the labels, which are rewritten when their value changes.
 */
#include "ui/FPS.h"

#include <cmath>
#include <limits>

#include "host/engine/Engine.h"
#include "host/platform/DeveloperAids.h"
#include "progress/CloudSaving.h"
#include "ui/NumberText.h"

namespace ui {

namespace {

// Adds half a mebibyte before shifting, which rounds to the nearest: 1,572,864 bytes (1.5 MiB)
// gives 2, one byte less gives 1.
std::int32_t FpsMegabytes(std::int64_t bytes) {
    return static_cast<std::int32_t>((bytes + (1 << 19)) >> 20);
}

}  // namespace

std::int32_t FPS::Rate(float smoothedDelta) {
    // Written as a negated test so that NaN gives 0 as well as zero and negative times.
    if (!(smoothedDelta > 0.f)) return 0;
    // Rounding up matters at common rates: 1/60 stored as a float is slightly too large, so its
    // inverse falls just under 60 and truncation would show 59.
    const double rate = std::ceil(1.0 / static_cast<double>(smoothedDelta));
    return rate >= std::numeric_limits<std::int32_t>::max()
               ? std::numeric_limits<std::int32_t>::max()
               : static_cast<std::int32_t>(rate);
}

void FPS::Frame() {
    if (engine().input().KeyDown(engine::Key::F3))
        if (engine::SceneObject* shown = overlay.Get()) shown->SetActive(!shown->activeSelf());
    // Real time: a paused game still draws its frames, and the rate must not read infinite.
    deltaTime += (engine().time().realDelta() - deltaTime) * 0.1f;
    // Tested after the smoothing, so the average is already current when the overlay opens. With
    // no overlay set, the labels are still updated.
    const engine::SceneObject* shown = overlay.Get();
    if (shown != nullptr && !shown->activeInHierarchy()) return;
    if (uikit::Label* l = fpsText.Get()) ShowNumber(*l, Rate(deltaTime), shownFps_);
    if (uikit::Label* l = reservedMemoryText.Get())
        ShowNumber(*l, FpsMegabytes(platform::ResidentBytes()), shownReserved_);
    if (uikit::Label* l = allocatedMemoryText.Get())
        ShowNumber(*l, FpsMegabytes(platform::HeapBytes()), shownAllocated_);
    if (uikit::Label* l = cloudDebugText.Get()) {
        const progress::CloudSaving* cloud = engine().Find<progress::CloudSaving>();
        // Only the sign is shown; a missing CloudSaving counts as 0 and reads "-".
        const int status = cloud == nullptr ? 0 : cloud->syncStatus();
        if (status != shownCloud_) {
            l->SetText(status > 0 ? "True" : status < 0 ? "False" : "-");
            shownCloud_ = status;
        }
    }
}

void FPS::Handles(engine::HandleVisitor& map) {
    map(fpsText);
    map(reservedMemoryText);
    map(allocatedMemoryText);
    map(cloudDebugText);
    map(overlay);
}

}  // namespace ui
