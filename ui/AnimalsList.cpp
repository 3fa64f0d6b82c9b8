/*
 * Finds its ScrollSnap if none was assigned, then starts it on page 1.
 */
#include "ui/AnimalsList.h"

namespace ui {

void AnimalsList::FirstFrame() {
    if (!scroll) scroll = object().GetComponent<uikit::ScrollSnap>();
    if (uikit::ScrollSnap* s = scroll.Get()) s->SetStartingPage(1);
}

}  // namespace ui
