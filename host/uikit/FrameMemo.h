#pragma once

#include <cstdint>

#include "host/engine/Math.h"
#include "host/engine/SceneObject.h"
#include "host/uikit/Rect.h"

namespace uikit::tree {

// Where an element lands on the screen.
struct Frame {
    Rect rect;                // the element's layout rectangle (its own space)
    engine::Affine toScreen;  // its own space to screen pixels
    float alpha = 1.f;        // inherited from the canvas down
    bool clipped = false;
    Rect clip;  // screen pixels, when clipped
};

// An element's frame and what it hands its children, with an identity: two equal stamps mean
// two equal pairs, so a child whose own values and parent stamp are unchanged keeps its frames
// without working them out again. 0 means "not known".
struct Frames {
    Frame own;
    Frame forChildren;  // the element's own frame narrowed by its clip
    uint64_t stamp = 0;
};

// Everything of an element that its frames are made from, besides its parent's frames. Compared
// bit for bit: an animated value that moves by the least amount still lays the element out anew.
struct FrameInputs {
    engine::Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    engine::Vec2 scale;
    float rotation = 0.f;
    engine::Vec2 lookOffset, lookScale;
    float lookRotation = 0.f, lookAlpha = 0.f;
    float pressScale = 0.f;
    uint32_t flags = 0;  // has a RectTransform, clips its children
};

// Where the drawing of an element goes, worked out from its own frame once per stamp.
struct Placement {
    engine::Vec2 centre, size;
    float rotation = 0.f;
    bool flipX = false;
    Rect bounds;
};

// What the layout remembers of one element between passes.
struct FrameMemo {
    FrameInputs inputs;
    uint64_t parentStamp = 0;
    Frames frames;
    uint64_t placedStamp = 0;
    Placement placed;
};

}  // namespace uikit::tree
