/*
 * Creates a high-sorted canvas for the developer tools and lets its DontDestroy component decide
 * whether this scene's copy is wanted. Only a wanted copy goes on to get the screenshot component
 * and the frame-rate panel.
 */
#include "content/screens/DeveloperAidsScreen.h"

#include "content/ScenePanels.h"
#include "content/Ui.h"
#include "host/platform/DeveloperAids.h"
#include "host/uikit/Label.h"
#include "ui/DontDestroy.h"
#include "ui/FPS.h"
#include "ui/TakeScreenshot.h"

namespace content::screens {

void AddDeveloperAids(panels::ScenePanels& panels) {
    engine::Engine& e = panels.engine();
    engine::SceneObject& aids = content::ui::Canvas(e, "DeveloperCanvas", 300);
    // Kept inactive until the tag and tagName are both set, so they are in place when the object
    // is activated; isLaterCopy is read only after that.
    aids.SetActive(false);
    aids.tag = "DeveloperAids";
    aids.AddComponent<::ui::DontDestroy>().tagName = aids.tag;
    aids.SetActive(true);
    if (aids.GetComponent<::ui::DontDestroy>()->isLaterCopy()) {
        // The first copy serves this scene too; this one goes at the end of the frame.
        aids.SetActive(false);
        // Leaving before AdoptCanvas and Build keeps the surplus canvas out of this scene's
        // panels.
        return;
    }
    aids.AddComponent<::ui::TakeScreenshot>();
    panels.AdoptCanvas(aids);
    panels.Build("FPS");
    auto& fps = aids.AddComponent<::ui::FPS>();
    fps.overlay = panels.Find("FPS", "FPS");
    fps.fpsText = panels.Get<uikit::Label>("FPS", "Rows/Fps/TMPfps");
    fps.reservedMemoryText = panels.Get<uikit::Label>("FPS", "Rows/Reserved/TMPreserved");
    fps.allocatedMemoryText = panels.Get<uikit::Label>("FPS", "Rows/Allocated/TMPallocated");
    fps.cloudDebugText = panels.Get<uikit::Label>("FPS", "Rows/Cloud/debug");
    // Only the overlay's first visibility comes from the setting; the FPS component itself is
    // added either way.
    if (engine::SceneObject* overlay = fps.overlay.Get())
        overlay->SetActive(platform::Developer().showFps);
}

}  // namespace content::screens
