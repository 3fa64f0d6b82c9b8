/*
 * Turns panel descriptions read from JSON files into scene objects, and keeps the open ones in
 * step when the files or the text size change. The library reads and caches the files; a scene
 * builds panels from it by stem, registers its operations, then binds the buttons to them. Each
 * good file is also copied when built, because a reload clears the library and the old values are
 * needed to tell an edit of the file from a change made by the running game. That comparison
 * decides what is overwritten in place, and a change of structure opens the scene again instead.
 * Objects and definitions are paired by index at the top and by name below it.
 */
#include "content/ScenePanels.h"

#include <algorithm>
#include <filesystem>

#include "content/ContentFolder.h"
#include "content/Ui.h"
#include "host/anim/Animator.h"
#include "host/engine/Log.h"
#include "host/text/LocalizationBinding.h"
#include "host/uikit/Button.h"
#include "host/uikit/Canvas.h"
#include "host/uikit/Image.h"
#include "host/uikit/Label.h"
#include "host/uikit/LayoutGroup.h"
#include "host/uikit/RectTransform.h"
#include "host/uikit/ScrollSnap.h"
#include "host/uikit/Slider.h"
#include "host/uikit/TextMeasure.h"
#include "host/uikit/Toggle.h"
#include "ui/UIFlow.h"

namespace content::panels {

namespace {

constexpr int kBrokenOrder = 1000;  // over everything, so a broken panel is seen

// Looks at direct children only and takes the first of that name; later siblings with the same
// name cannot be reached through it.
engine::SceneObject* PanelChildNamed(engine::SceneObject& o, std::string_view name) {
    for (std::size_t i = 0; i < o.childCount(); ++i)
        if (o.child(i).name == name) return &o.child(i);
    return nullptr;
}

// The first part of the path may match at any depth, but each further part must be a direct child
// of the one before. For "Card/Resume", a "Card" without a "Resume" child does not end the search:
// it goes on below that object, so a deeper "Card" can still match. The object itself is tested
// before its children.
engine::SceneObject* FindInPanel(engine::SceneObject& o, std::string_view path) {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    if (o.name == head) {
        if (slash == std::string_view::npos) return &o;
        engine::SceneObject* at = &o;
        std::string_view rest = path.substr(slash + 1);
        while (at && !rest.empty()) {
            const std::size_t s = rest.find('/');
            at = PanelChildNamed(*at, rest.substr(0, s));
            rest = s == std::string_view::npos ? std::string_view() : rest.substr(s + 1);
        }
        if (at) return at;
    }
    for (std::size_t i = 0; i < o.childCount(); ++i)
        if (engine::SceneObject* f = FindInPanel(o.child(i), path)) return f;
    return nullptr;
}

// A filling element takes only its pivot from the file; its anchors, place and size are left to
// Stretch. For the others a missing anchorMax falls back to the anchor, which makes both anchors
// one point and sizeDelta the plain size.
void ApplyRectDef(const ElementDef& def, uikit::RectTransform& rt) {
    if (def.fill) {
        rt.pivot = def.pivot;
        rt.Stretch();
        return;
    }
    rt.anchorMin = def.anchor;
    rt.anchorMax = def.anchorMax.value_or(def.anchor);
    rt.pivot = def.pivot;
    rt.anchoredPosition = def.AtFor(uikit::TextScale());
    rt.sizeDelta = def.SizeFor(uikit::TextScale());
}

// The boxes that take more room at a larger text follow a change of the text size; what the
// game moved meanwhile stays.
void Regrow(const ElementDef& def, engine::SceneObject& o, float was, float now) {
    // Place and size are judged apart, so a box the game has moved still grows. The exact float
    // comparison holds because the old value is worked out again from the same definition and the
    // same scale it was set with.
    if (auto* rt = o.GetComponent<uikit::RectTransform>(); rt && !def.fill) {
        if (rt->anchoredPosition == def.AtFor(was)) rt->anchoredPosition = def.AtFor(now);
        if (rt->sizeDelta == def.SizeFor(was)) rt->sizeDelta = def.SizeFor(now);
    }
    // Visits each child of a matching name, unlike PanelChildNamed, so siblings that share a name
    // are all regrown.
    for (const ElementDef& child : def.children)
        for (std::size_t i = 0; i < o.childCount(); ++i)
            if (o.child(i).name == child.name) Regrow(child, o.child(i), was, now);
}

void ApplyImageDef(const ImageDef& d, uikit::Image& image) {
    image.SetSprite(d.sprite);
    image.color = d.color;
    image.preserveAspect = d.preserveAspect;
    image.blocksTouches = d.blocksTouches;
}

// A label with a key keeps its text here, since its LocalizationBinding supplies it and writing
// the file's text would undo the translation. A label without a colour in the file keeps the one
// it has.
void ApplyLabelDef(const LabelDef& d, uikit::Label& label) {
    if (d.key.empty()) label.SetText(d.text);
    label.fontSize = d.fontSize;
    if (d.color) label.color = *d.color;
    label.hAlign = d.hAlign;
    label.vAlign = d.vAlign;
    label.wrap = d.wrap;
    label.wrapLarger = d.wrapLarger;
    label.minFontSize = d.minFontSize;
}

// Padding is stored as left, right, top, bottom. Align 0 is start and 2 is end; any other number
// centres. Relayout calls this too, so a reload overwrites all these settings without asking
// whether the game changed them.
void ApplyStackDef(const StackDef& d, uikit::LayoutGroup& g) {
    using Align = uikit::LayoutGroup::Align;
    g.axis =
        d.horizontal ? uikit::LayoutGroup::Axis::Horizontal : uikit::LayoutGroup::Axis::Vertical;
    g.spacing = d.spacing;
    g.paddingLeft = d.padding[0];
    g.paddingRight = d.padding[1];
    g.paddingTop = d.padding[2];
    g.paddingBottom = d.padding[3];
    g.align = d.align == 0 ? Align::Start : d.align == 2 ? Align::End : Align::Center;
    g.stretchAcross = d.stretch;
    g.fitContent = d.fit;
}

// Used only when the element is created. Relayout sets the width and spacing itself and leaves out
// the starting page, so a reload does not ask the scroll to go back to it.
void ApplyScrollDef(const ScrollDef& d, uikit::ScrollSnap& s) {
    s.pageWidth = d.pageWidth;
    s.spacing = d.spacing;
    s.SetStartingPage(d.startingPage);
}

// Builds one element and, by recursion, everything below it. The order matters: the rectangle
// comes before the components that draw in it, and the scroll and slider come after the children
// they work on.
engine::SceneObject& CreateElement(engine::Engine& e, engine::SceneObject& parent,
                                   const ElementDef& def, const BuildOptions& options) {
    engine::SceneObject& o = e.CreateObject(def.name, &parent);
    if (!def.active) o.SetActive(false);
    ApplyRectDef(def, o.AddComponent<uikit::RectTransform>());
    if (def.rotation != 0.f) o.localEulerAngles = {0.f, 0.f, def.rotation};
    if (def.image) ApplyImageDef(*def.image, o.AddComponent<uikit::Image>());
    if (def.label) {
        ApplyLabelDef(*def.label, o.AddComponent<uikit::Label>(def.label->text));
        if (!def.label->key.empty() && options.localize)
            o.AddComponent<text::LocalizationBinding>().SetEntry(def.label->key);
    }
    // An element that names both a toggle and a button becomes a toggle only; BindIn makes the
    // same choice when it picks the action.
    if (def.toggle)
        o.AddComponent<uikit::Toggle>();
    else if (def.button)
        o.AddComponent<uikit::Button>();
    if (def.animate && options.animate) {
        auto& animator = o.AddComponent<anim::Animator>(anim::PanelAnimation(def.animate->style));
        animator.PrepareTargets();
        animator.unscaledTime = true;
        if (def.animate->flow) o.AddComponent<::ui::UIFlow>().animator = &animator;
        if (def.animate->shown) animator.SetBool("appear", true);
    }
    if (def.stack) ApplyStackDef(*def.stack, o.AddComponent<uikit::LayoutGroup>());
    for (const ElementDef& child : def.children) CreateElement(e, o, child, options);
    if (def.scroll) ApplyScrollDef(*def.scroll, o.AddComponent<uikit::ScrollSnap>());
    // The fill is found by path among the children, so this has to stay below the loop that
    // creates them. If no element matches, fillRect is left as the component made it.
    if (def.slider) {
        auto& slider = o.AddComponent<uikit::Slider>();
        if (engine::SceneObject* fill = FindInPanel(o, def.slider->fill))
            slider.fillRect = fill->GetComponent<uikit::RectTransform>();
        slider.interactable = def.slider->interactable;
        slider.SetValue(def.slider->value);
    }
    return o;
}

// A card in the popup look that says which file is broken and where.
engine::SceneObject& BrokenCard(engine::Engine& e, engine::SceneObject& canvas,
                                const PanelFile& file, int index) {
    namespace pal = content::ui::palette;
    // Cards are stacked downwards by index: 0 sits at y 600, 1 at 220, 2 at -160. With a height of
    // 340 and a step of 380, a gap of 40 stays between them.
    engine::SceneObject& card = content::ui::Box(e, canvas, file.stem, {0.5f, 0.5f},
                                                 {0.f, 600.f - 380.f * index}, {960.f, 340.f});
    content::ui::Picture(card, "panel_wide");
    content::ui::LocalText(e, card, "Title", "broken_panel", 64.f, pal::kInk, {0.5f, 1.f},
                           {0.f, -40.f}, {860.f, 90.f});
    uikit::Label& what = content::ui::Text(e, card, "Fault", file.error, 34.f, pal::kInk,
                                           {0.5f, 0.f}, {0.f, 40.f}, {860.f, 190.f});
    what.wrap = true;
    return card;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

PanelLibrary& PanelLibrary::Game() {
    // Made on the first call and shared from then on; ScenePanels uses it unless UseLibrary gives
    // it another.
    static PanelLibrary library(ContentFolder() + "/panels");
    return library;
}

// Only the shapes are read here; panel files wait until Panel or Panels asks for them.
PanelLibrary::PanelLibrary(std::string folder) : folder_(std::move(folder)) {
    ReadShapes();
}

// Must run before any panel is read, because ReadOne hands look_ to the parser. A fault is logged
// and reading goes on with whatever look came back.
void PanelLibrary::ReadShapes() {
    look_ = ReadLook(folder_ + "/Shapes.json");
    if (!look_.error.empty()) engine::LogError("panels: " + look_.error);
}

// A file with a fault is stored as well, so it is logged once and not parsed again at each request
// until Reload.
const PanelFile& PanelLibrary::ReadOne(const std::string& path) const {
    panels_.push_back(ReadPanel(path, look_));
    if (!panels_.back().error.empty()) engine::LogError("panels: " + panels_.back().error);
    return panels_.back();
}

// Clearing the deque ends every PanelFile reference handed out before. Callers that need the old
// contents must hold a copy, as ScenePanels does in applied_.
void PanelLibrary::Reload() {
    ReadShapes();
    panels_.clear();
    allRead_ = false;
    Panels();
}

const std::deque<PanelFile>& PanelLibrary::Panels() const {
    if (allRead_) return panels_;
    // Set before the folder is listed, so a folder that cannot be listed is reported once and not
    // tried again until Reload. From here on Panel answers from memory alone.
    allRead_ = true;
    std::vector<std::string> paths;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".json" && name != "Shapes.json")
            paths.push_back(entry.path().string());
    }
    if (ec) engine::LogError("panels: cannot list " + folder_ + " (" + ec.message() + ")");
    // A directory is listed in no promised order; sorting keeps the reading order and the log
    // lines the same from run to run.
    std::sort(paths.begin(), paths.end());
    for (const std::string& path : paths) {
        const std::string stem = std::filesystem::path(path).stem().string();
        // A panel that Panel has already read keeps its entry and its address; reading it again
        // would put the same stem in the list twice.
        if (std::any_of(panels_.begin(), panels_.end(),
                        [&](const PanelFile& p) { return p.stem == stem; }))
            continue;
        ReadOne(path);
    }
    return panels_;
}

// Searches what is read first and goes to the disk only while the folder has not been read whole.
// "Shapes" is refused because that file holds the look, not a panel.
const PanelFile& PanelLibrary::Panel(std::string_view stem) const {
    for (const PanelFile& p : panels_)
        if (p.stem == stem) return p;
    // Not read yet: a file of this stem, if the folder has one. Stems are names, not paths.
    const std::string path = folder_ + "/" + std::string(stem) + ".json";
    std::error_code ec;
    if (!allRead_ && stem != "Shapes" && stem.find('/') == std::string_view::npos &&
        std::filesystem::is_regular_file(path, ec))
        return ReadOne(path);
    // All misses share this one object, so the next miss overwrites the answer to the last. It is
    // kept out of panels_, which lets a file added later be found as long as allRead_ is false.
    missing_ = PanelFile{};
    missing_.stem = std::string(stem);
    missing_.path = path;
    missing_.error = missing_.path + ":0: no such panel file";
    return missing_;
}

// The tops come back in the order of file.elements, and ScenePanels relies on that to pair top i
// with element i. A faulty file gives exactly one top, its card.
std::vector<engine::SceneObject*> BuildPanel(engine::Engine& e, engine::SceneObject& parent,
                                             const PanelFile& file, BuildOptions options) {
    std::vector<engine::SceneObject*> tops;
    if (!file.error.empty()) {
        tops.push_back(&BrokenCard(e, parent, file, 0));
        return tops;
    }
    for (const ElementDef& def : file.elements)
        tops.push_back(&CreateElement(e, parent, def, options));
    return tops;
}

namespace {

// What the game changed since (a score, a portrait, a spotlight that follows the character)
// stays: a value is taken from the file again only while it is still the file's old one.
template <class T>
void FollowFile(T& field, const T& before, const T& now) {
    if (field == before) field = now;
}

// Applies all it can even after a mismatch; the result only reports whether objects and file still
// have the same structure. A renamed element counts as a mismatch.
bool Relayout(const ElementDef& def, const ElementDef& before, engine::SceneObject& o) {
    bool same = o.name == def.name;
    if (auto* rt = o.GetComponent<uikit::RectTransform>()) {
        // When filling is switched on or off the old and new values describe different kinds of
        // rectangle and cannot be compared one by one, so the whole rectangle is taken from the
        // file.
        if (def.fill != before.fill) {
            ApplyRectDef(def, *rt);
        } else if (def.fill) {
            FollowFile(rt->pivot, before.pivot, def.pivot);
        } else {
            FollowFile(rt->anchorMin, before.anchor, def.anchor);
            FollowFile(rt->anchorMax, before.anchorMax.value_or(before.anchor),
                       def.anchorMax.value_or(def.anchor));
            FollowFile(rt->pivot, before.pivot, def.pivot);
            const float scale = uikit::TextScale();
            FollowFile(rt->anchoredPosition, before.AtFor(scale), def.AtFor(scale));
            FollowFile(rt->sizeDelta, before.SizeFor(scale), def.SizeFor(scale));
        }
    }
    FollowFile(o.localEulerAngles.z, before.rotation, def.rotation);
    if (def.image) {
        auto* image = o.GetComponent<uikit::Image>();
        if (image && before.image) {
            FollowFile(image->sprite, before.image->sprite, def.image->sprite);
            FollowFile(image->color, before.image->color, def.image->color);
            image->preserveAspect = def.image->preserveAspect;
            image->blocksTouches = def.image->blocksTouches;
        } else {
            same = false;
        }
    }
    if (def.label) {
        auto* label = o.GetComponent<uikit::Label>();
        if (label && before.label) {
            const LabelDef& was = *before.label;
            const LabelDef& now = *def.label;
            // Text is followed only when neither version has a key; with a key the words belong to
            // the binding, which is pointed at the new entry further down.
            if (now.key.empty() && was.key.empty()) FollowFile(label->text, was.text, now.text);
            FollowFile(label->fontSize, was.fontSize, now.fontSize);
            // If the old file gave no colour, the label's present colour stands in for it, so the
            // comparison succeeds and the newly written colour is taken.
            if (now.color) FollowFile(label->color, was.color.value_or(label->color), *now.color);
            label->hAlign = now.hAlign;
            label->vAlign = now.vAlign;
            label->wrap = now.wrap;
            label->wrapLarger = now.wrapLarger;
            label->minFontSize = now.minFontSize;
            if (auto* binding = o.GetComponent<text::LocalizationBinding>();
                binding && !now.key.empty() && binding->entry() == was.key)
                binding->SetEntry(now.key);
        } else {
            same = false;
        }
    }
    if (def.stack) {
        if (auto* g = o.GetComponent<uikit::LayoutGroup>())
            ApplyStackDef(*def.stack, *g);
        else
            same = false;
    }
    if (def.scroll) {
        if (auto* s = o.GetComponent<uikit::ScrollSnap>()) {
            s->pageWidth = def.scroll->pageWidth;
            s->spacing = def.scroll->spacing;
        } else {
            same = false;
        }
    }
    if (def.children.size() != before.children.size()) same = false;
    for (std::size_t i = 0; i < def.children.size(); ++i) {
        const ElementDef& child = def.children[i];
        engine::SceneObject* c = PanelChildNamed(o, child.name);
        // The old definition must have the same name at the same index. Swapping two children in
        // the file therefore counts as a change of structure, even though both objects exist.
        const ElementDef* was = i < before.children.size() && before.children[i].name == child.name
                                    ? &before.children[i]
                                    : nullptr;
        if (c && was)
            same = Relayout(child, *was, *c) && same;
        else
            same = false;
    }
    return same;
}

}  // namespace

bool ApplyLayout(const ElementDef& def, const ElementDef& before, engine::SceneObject& o) {
    return Relayout(def, before, o);
}

// ---------------------------------------------------------------------------------------------

engine::SceneObject& ScenePanels::CanvasFor(const PanelFile& file) {
    if (!file.error.empty()) {
        if (!brokenCanvas_)
            brokenCanvas_ = &content::ui::Canvas(engine(), "BrokenPanels", kBrokenOrder);
        return *brokenCanvas_;
    }
    if (!file.in.empty()) {
        if (engine::SceneObject* inside = FindOptional(file.in)) return *inside;
        Problem("panels: " + file.path + ":1: \"in\": no element \"" + file.in +
                "\" in the panels built before it");
    }
    auto it = canvases_.find(file.canvas);
    // An empty handle means the canvas was destroyed, so a new one replaces the entry. file.order
    // counts only when the canvas is made: later panels that name it do not change its order.
    if (it == canvases_.end() || !it->second)
        it = canvases_
                 .insert_or_assign(file.canvas,
                                   &content::ui::Canvas(engine(), file.canvas, file.order))
                 .first;
    return *it->second;
}

void ScenePanels::Build(std::string_view stem) {
    FollowTextScale();  // what is built now is built at the scale of today
    const PanelFile& file = library_->Panel(stem);
    if (!file.error.empty()) Problem("panels: " + file.error);
    // A copy, not a reference, since Reload clears the library. A faulty file gets no entry, and
    // ReloadFromFiles reads that absence as a panel that still has to be built properly.
    if (file.error.empty()) applied_.insert_or_assign(std::string(stem), file);
    Built built;
    built.stem = std::string(stem);
    for (engine::SceneObject* o : BuildPanel(engine(), CanvasFor(file), file))
        built.tops.emplace_back(o);
    for (std::size_t i = 0; i < built.tops.size() && i < file.elements.size(); ++i)
        CollectEven(built.stem + "/", file.elements[i], *built.tops[i].Get());
    built_.push_back(std::move(built));
}

// Records labels under a name such as "PauseMenu/buttons", so equal group names in two panels stay
// separate groups.
void ScenePanels::CollectEven(const std::string& prefix, const ElementDef& def,
                              engine::SceneObject& o) {
    if (def.label && !def.label->even.empty())
        if (auto* label = o.GetComponent<uikit::Label>())
            evens_.push_back({prefix + def.label->even, engine::Handle<uikit::Label>(label)});
    for (const ElementDef& child : def.children)
        for (std::size_t i = 0; i < o.childCount(); ++i)
            if (o.child(i).name == child.name) CollectEven(prefix, child, o.child(i));
}

// Each run of neighbouring entries with the same name is one group. Labels that fit at 40, 32 and
// 36 bring the least to 40, then 32, then 32, and all three get 32 as their largest size. Hidden
// or empty labels do not lower the size but still receive it.
void ScenePanels::EvenOut() {
    // Groups are listed together, as their panel was read.
    for (std::size_t first = 0; first < evens_.size();) {
        std::size_t end = first;
        float least = 0.f;
        while (end < evens_.size() && evens_[end].first == evens_[first].first) {
            const uikit::Label* l = evens_[end].second.Get();
            if (l && l->isActiveAndEnabled() && !l->text.empty()) {
                const float own = l->OwnFittedFontSize();
                least = least > 0.f ? std::min(least, own) : own;
            }
            ++end;
        }
        for (std::size_t i = first; i < end; ++i)
            if (uikit::Label* l = evens_[i].second.Get()) l->largest = least;
        first = end;
    }
}

engine::SceneObject* ScenePanels::FindOptional(std::string_view path) const {
    for (const Built& b : built_)
        for (const auto& top : b.tops)
            if (engine::SceneObject* o = top.Get())
                if (engine::SceneObject* f = FindInPanel(*o, path)) return f;
    return nullptr;
}

engine::SceneObject* ScenePanels::Find(std::string_view stem, std::string_view path) {
    for (const Built& b : built_) {
        if (b.stem != stem) continue;
        for (const auto& top : b.tops)
            if (engine::SceneObject* o = top.Get())
                if (engine::SceneObject* f = FindInPanel(*o, path)) return f;
    }
    LogMissing(stem, path, "it");
    return nullptr;
}

// "it" is a marker meaning the element itself is missing; any other value is put into the message
// as it stands.
void ScenePanels::LogMissing(std::string_view stem, std::string_view path, std::string_view what) {
    const PanelFile& file = library_->Panel(stem);
    Problem("panels: " + file.path + ": the game looks for \"" + std::string(path) +
            "\" and finds no " + std::string(what == "it" ? "such element" : what));
}

void ScenePanels::Problem(std::string line) {
    engine::LogError(line);
    problems_.push_back(std::move(line));
}

// The template must exist on screen and also be marked in the file; either lack is reported and
// gives null. The copy becomes a sibling of the template and is switched on, as a template may
// itself be hidden.
engine::SceneObject* ScenePanels::AddRow(std::string_view stem, std::string_view templatePath) {
    engine::SceneObject* row = Find(stem, templatePath);
    if (!row) return nullptr;
    const ElementDef* def = FindElement(library_->Panel(stem).elements, templatePath);
    if (!def || !def->rowTemplate) {
        Problem("panels: " + library_->Panel(stem).path + ": \"" + std::string(templatePath) +
                "\" is not marked \"template\"");
        return nullptr;
    }
    engine::SceneObject& copy = engine().Copy(*row, row->parent());
    copy.SetActive(true);
    return &copy;
}

// A second registration under the same name replaces the first. A toggle bound earlier holds its
// own copy of the operation, so it runs the old one until BindActions is called again.
void ScenePanels::Register(std::string name, Operation operation) {
    operations_.insert_or_assign(std::move(name), std::move(operation));
}

void ScenePanels::BindIn(const std::string& stem, const ElementDef& def,
                         engine::SceneObject& object) {
    const std::optional<std::string>& action = def.toggle ? def.toggle : def.button;
    if (action && action->empty()) {
        Problem("panels: " + library_->Panel(stem).path + ":" + std::to_string(def.line) + ": \"" +
                def.name + "\" is a button that names no operation");
    } else if (action) {
        auto it = operations_.find(*action);
        if (it == operations_.end()) {
            Problem("panels: " + library_->Panel(stem).path + ":" + std::to_string(def.line) +
                    ": \"" + def.name + "\" runs \"" + *action + "\", which no code registered");
        } else if (auto* toggle = def.toggle ? object.GetComponent<uikit::Toggle>() : nullptr) {
            // Copied into the closure, so the toggle does not depend on the table entry. The new
            // state is dropped: the operation has to read it from the toggle if it needs it.
            Operation op = it->second;
            toggle->onValueChanged = [op](bool) { op(); };
        } else if (auto* button = object.GetComponent<uikit::Button>()) {
            // Binding happens again after a reload; without clearing first, one click would run
            // the operation once for each time it was bound.
            button->ClearClickOperations();
            button->OnClick(it->second);
        }
    }
    for (const ElementDef& child : def.children)
        if (engine::SceneObject* c = PanelChildNamed(object, child.name)) BindIn(stem, child, *c);
}

void ScenePanels::BindActions() {
    for (const Built& b : built_) {
        const PanelFile& file = library_->Panel(b.stem);
        if (!file.error.empty()) continue;
        for (std::size_t i = 0; i < b.tops.size() && i < file.elements.size(); ++i)
            if (engine::SceneObject* o = b.tops[i].Get()) BindIn(b.stem, file.elements[i], *o);
    }
}

// Files that read well are applied to the open objects; a faulty one gets a card, while its panel
// stays as it was and keeps its last good copy in applied_. While any file is faulty, nothing is
// bound again and the scene is not reopened.
void ScenePanels::ReloadFromFiles() {
    library_->Reload();
    if (brokenCanvas_) {
        engine().Destroy(*brokenCanvas_);  // at the end of the frame: this runs inside one
        // Emptied at once although the object lives until the frame ends, so that cards made below
        // go on a new canvas and not on the one about to vanish.
        brokenCanvas_ = {};
    }
    bool same = true;
    int broken = 0;
    for (const Built& b : built_) {
        const PanelFile& file = library_->Panel(b.stem);
        if (!file.error.empty()) {
            if (!brokenCanvas_)
                brokenCanvas_ = &content::ui::Canvas(engine(), "BrokenPanels", kBrokenOrder);
            BrokenCard(engine(), *brokenCanvas_, file, broken++);
            continue;
        }
        auto was = applied_.find(b.stem);
        // No applied copy means the panel was faulty when it was built, so only its card exists;
        // once the file is mended, the scene has to open again to build it.
        if (was == applied_.end() || file.elements.size() != b.tops.size() ||
            was->second.elements.size() != file.elements.size()) {
            same = false;
            continue;
        }
        for (std::size_t i = 0; i < b.tops.size(); ++i)
            if (engine::SceneObject* o = b.tops[i].Get())
                same = ApplyLayout(file.elements[i], was->second.elements[i], *o) && same;
        // The new file becomes the basis of the next comparison. Without this, after edits from 10
        // to 12 and then to 15, the 12 on screen would look like a change by the game and stay.
        was->second = file;
    }
    if (broken == 0) BindActions();
    engine::Log(same || broken ? "panels: read again and applied"
                               : "panels: elements were added or removed; the scene opens again");
    if (!same && broken == 0) engine().scenes().LoadInBackground(engine().scenes().activeName());
}

void ScenePanels::Frame() {
    if (engine().input().KeyDown(engine::Key::F5)) ReloadFromFiles();
    FollowTextScale();
}

// One number, builtAtScale_, stands for all open panels. Build calls this first for that reason:
// the older panels are brought to the present scale before new boxes are added at it.
void ScenePanels::FollowTextScale() {
    const float scale = uikit::TextScale();
    // Runs before the early return, because labels change their text or are shown and hidden while
    // the scale stays the same.
    if (scale > 1.f) EvenOut();
    if (scale == builtAtScale_) return;
    for (const Built& b : built_) {
        auto file = applied_.find(b.stem);
        if (file == applied_.end()) continue;
        for (std::size_t i = 0; i < b.tops.size() && i < file->second.elements.size(); ++i)
            if (engine::SceneObject* o = b.tops[i].Get())
                Regrow(file->second.elements[i], *o, builtAtScale_, scale);
    }
    // Written only after the loop, as Regrow needs the old scale to recognise boxes that nobody
    // has moved.
    builtAtScale_ = scale;
}

}  // namespace content::panels
