#pragma once

namespace content::panels {
class ScenePanels;
}

namespace content::screens {

// The developer aids every scene brings (T for a screenshot, F3 for the frame-rate overlay of
// content/panels/FPS.json). They live on one object kept across scenes; the copy a later scene
// brings removes itself.
void AddDeveloperAids(panels::ScenePanels& panels);

}  // namespace content::screens
