#pragma once

#include "host/engine/Engine.h"
#include "ui/WidgetManager.h"

namespace testsupport {

// The tutorial's overlay on screen in the game scene, or null.
inline engine::SceneObject* LessonOnScreen(const engine::Engine& e) {
    const auto* widgets = e.Find<ui::WidgetManager>();
    engine::SceneObject* panel = widgets ? widgets->Tutorial.Get() : nullptr;
    engine::SceneObject* highlight = panel ? panel->FindChild("Highlight") : nullptr;
    if (highlight == nullptr) return nullptr;
    for (size_t i = 0; i < highlight->childCount(); ++i)
        if (highlight->child(i).activeSelf()) return &highlight->child(i);
    return nullptr;
}

}  // namespace testsupport
