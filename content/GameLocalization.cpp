#include "content/GameLocalization.h"

namespace content {

text::Localization& EnsureLocalization(engine::Engine& engine) {
    if (text::Localization* live = engine.Find<text::Localization>()) return *live;
    engine::SceneObject& holder = engine.CreateObject("Localization");
    holder.KeepAcrossScenes();
    return holder.AddComponent<text::Localization>(LEAFHOP_CONTENT_DIR "/locales");
}

}  // namespace content
