#pragma once

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/anim/AnimatorDefinition.h"
#include "host/engine/Color.h"
#include "host/engine/Math.h"
#include "host/uikit/Label.h"

// The panel files of content/panels: one screen or popup a file, in JSON with comments. The
// shared look (named colours and shapes such as the card or the wide button) lives in
// Shapes.json and is referred to by name. See content/panels/README.md for the vocabulary.
namespace content::panels {

struct ImageDef {
    std::string sprite;  // "" draws a plain rectangle of colour
    engine::Color color{1.f, 1.f, 1.f, 1.f};
    bool preserveAspect = false;
    bool blocksTouches = true;  // false: a touch on it reaches what is under it
};

struct LabelDef {
    std::string text;  // shown as is (numbers, the game's name)
    std::string key;   // an entry of the "Translates" table, in every language
    float fontSize = 40.f;
    std::optional<engine::Color> color;
    uikit::HAlign hAlign = uikit::HAlign::Center;
    uikit::VAlign vAlign = uikit::VAlign::Middle;
    bool wrap = false;
    bool wrapLarger = false;  // "wrap": "larger": wraps only above the normal text size
    float minFontSize = 0.f;  // above 0: shrinks to fit its width down to this size
    // Other entries the code switches the label to (its other state, the rows' texts), for the
    // layout check; one ending in '*' stands for every entry it begins.
    std::vector<std::string> alsoShows;
    // The labels of a panel with the same name here are drawn at one size, the smallest any
    // of them fits at, when the text is larger than normal.
    std::string even;
};

struct SliderDef {
    std::string fill;  // the child stretched over the value
    bool interactable = false;
    float value = 0.f;
};

// Children stacked in a row or a column.
struct StackDef {
    bool horizontal = false;
    float spacing = 0.f;
    float padding[4] = {0.f, 0.f, 0.f, 0.f};  // left, right, top, bottom
    int align = 1;                            // across: 0 start, 1 centre, 2 end
    bool stretch = false;                     // children fill across
    bool fit = false;                         // the element grows to hold them
};

// A horizontal list of pages that snaps to one page; its first child holds the pages.
struct ScrollDef {
    float pageWidth = 0.f;  // 0: the element's width
    float spacing = 0.f;
    int startingPage = 0;
};

struct AnimateDef {
    anim::PanelStyle style;
    bool flow = true;    // opened and closed through the screen manager
    bool shown = false;  // on screen from the start
};

// One element, its shapes already expanded: sizes in the 1080 x 1920 reference, y up.
struct ElementDef {
    std::string name;
    int line = 0;
    bool fill = false;  // stretched over the parent (anchor, at and size unused)
    engine::Vec2 anchor{0.5f, 0.5f};
    std::optional<engine::Vec2> anchorMax;  // given: stretched from `anchor` to here
    engine::Vec2 pivot{0.5f, 0.5f};
    engine::Vec2 at;
    engine::Vec2 size{100.f, 100.f};
    // What its place and size gain at 150 % text (in part at sizes between), so a box takes
    // the room its larger text needs; nothing at 100 %.
    engine::Vec2 largerAt;
    engine::Vec2 largerSize;
    engine::Vec2 AtFor(float textScale) const { return at + largerAt * Grown(textScale); }
    engine::Vec2 SizeFor(float textScale) const { return size + largerSize * Grown(textScale); }
    static float Grown(float textScale) {
        return textScale > 1.f ? std::min(textScale - 1.f, 0.5f) / 0.5f : 0.f;
    }
    float rotation = 0.f;  // degrees, about the pivot
    bool active = true;
    // Layout check: allowed to overlap its siblings, allowed to stick out of its parent.
    bool overlap = false;
    bool outside = false;
    std::optional<ImageDef> image;
    std::optional<LabelDef> label;
    std::optional<std::string> button;  // the named operation it runs ("" runs none)
    std::optional<std::string> toggle;  // the named operation it runs on every flip
    std::optional<SliderDef> slider;
    std::optional<StackDef> stack;
    std::optional<ScrollDef> scroll;
    // A row the code copies for each entry of a list (ScenePanels::AddRow); built hidden.
    bool rowTemplate = false;
    std::optional<AnimateDef> animate;
    std::vector<ElementDef> children;
};

struct PanelFile {
    std::string path;
    std::string stem;    // the file's name without folder and ".json": how code names it
    std::string canvas;  // the root canvas it is built on
    int order = 0;       // that canvas's sort order
    std::string in;      // the element of another panel it is built inside ("" = the canvas)
    // The file may bring shapes of its own ("shapes", as in Shapes.json) for its repeated parts.
    std::vector<ElementDef> elements;
    std::string error;  // "FILE:LINE: what" when the file could not be read
};

// Named colours and shapes, read from Shapes.json.
struct Look {
    std::map<std::string, engine::Color, std::less<>> palette;
    std::map<std::string, std::string, std::less<>> shapeSources;  // shape name -> JSON text
    std::string path;
    std::string error;
};

// Reads Shapes.json; a fault is kept in `error` as "FILE:LINE: what".
Look ReadLook(const std::string& path);
Look ParseLook(const std::string& text, const std::string& path);
// Reads one panel file with the look's colours and shapes.
PanelFile ReadPanel(const std::string& path, const Look& look);
PanelFile ParsePanel(const std::string& text, const std::string& path, const Look& look);

// The file's stem: "content/panels/PauseMenu.json" -> "PauseMenu".
std::string PanelStem(const std::string& path);

// Depth first, the first element with this name ("A/B" names B inside A).
const ElementDef* FindElement(const std::vector<ElementDef>& elements, std::string_view path);

}  // namespace content::panels
