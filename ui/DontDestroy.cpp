/*
 * Counts, at creation, the objects in all root trees that carry `tagName`; more than one marks
 * this object as the later copy. An empty tag skips everything, keeping included.
 */
#include "ui/DontDestroy.h"

#include "host/engine/Engine.h"

namespace ui {

namespace {

int CountTagged(const engine::SceneObject& o, const std::string& tag) {
    int n = o.tag == tag ? 1 : 0;
    for (size_t i = 0; i < o.childCount(); ++i) n += CountTagged(o.child(i), tag);
    return n;
}

}  // namespace

void DontDestroy::Created() {
    if (tagName.empty()) return;
    int carriers = 0;
    for (size_t i = 0; i < engine().rootCount(); ++i)
        carriers += CountTagged(engine().root(i), tagName);
    if (carriers > 1) {
        laterCopy_ = true;
        engine().Destroy(object());
    }
    object().KeepAcrossScenes();
}

}  // namespace ui
