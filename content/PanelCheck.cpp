#include "content/PanelCheck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string_view>

#include "host/engine/Camera.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/render/RasterImage.h"
#include "host/render/Renderer.h"
#include "host/render/SceneDrawer.h"
#include "host/storage/ContentFile.h"
#include "host/uikit/Canvas.h"
#include "host/uikit/Contrast.h"
#include "host/uikit/Image.h"
#include "host/uikit/Label.h"
#include "host/uikit/RectTransform.h"
#include "host/uikit/Slider.h"
#include "host/uikit/UiDrawItem.h"

namespace content::panels {

namespace {

constexpr float kSlackPx = 1.f;  // rounding of anchored sizes

std::size_t CodePoints(const std::string& utf8) {
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}
// The wooden rim of the card pictures, as fractions of the picture (from their SVGs: a rim of
// 16 units round a 300-unit card, the lip below twice as deep). What a card holds stays on its
// face, a margin in from the rim: over the rim it hangs over the frame, on it it looks cramped.
struct FrameRim {
    std::string_view sprite;
    float left, right, top, bottom;
};
constexpr FrameRim kFrameRims[] = {
    {"panel_tall", 16.f / 300.f, 16.f / 300.f, 16.f / 400.f, 32.f / 400.f},
    {"panel_wide", 16.f / 300.f, 16.f / 300.f, 16.f / 200.f, 32.f / 200.f},
    // The dashed line inside its border.
    {"goal_card", 15.f / 240.f, 18.f / 240.f, 15.f / 320.f, 20.f / 320.f},
};

// Null means the element is no known card, and its children then skip the rim check. The pointer
// leads into the constant table, so it stays valid.
const FrameRim* CardRimOf(const ElementDef& def) {
    if (!def.image) return nullptr;
    for (const FrameRim& rim : kFrameRims)
        if (rim.sprite == def.image->sprite) return &rim;
    return nullptr;
}

// Starts every message of the Checker and ends in a space, so the caller adds only the complaint,
// as in: a.json:12: "Play" runs off the screen.
std::string FaultAt(const PanelFile& file, const ElementDef& def) {
    return file.path + ":" + std::to_string(def.line) + ": \"" + def.name + "\" ";
}

// An edge may lie up to one pixel outside: on a screen 1080 wide a right edge at 1081 passes and
// one at 1082 does not.
bool InsideRect(const uikit::Rect& in, const uikit::Rect& outer) {
    return in.min.x >= outer.min.x - kSlackPx && in.min.y >= outer.min.y - kSlackPx &&
           in.max().x <= outer.max().x + kSlackPx && in.max().y <= outer.max().y + kSlackPx;
}

// An element the one being checked sits in.
struct Ancestor {
    const ElementDef* def;
    uikit::Rect rect;
};

// A label the check has seen, for the drawing pass.
struct SeenLabel {
    const ElementDef* def;
    engine::SceneObject* object;
};

class Checker {
  public:
    Checker(const PanelFile& file, const LayoutCheck& check, float scale)
        : file_(file), check_(check), scale_(scale) {}

    void Element(const ElementDef& def, engine::SceneObject& o, const uikit::Rect& parent,
                 bool parentIsScreen, const FrameRim* parentRim = nullptr) {
        const auto* rt = o.GetComponent<uikit::RectTransform>();
        if (!rt) return;
        const uikit::Rect r = rt->screenRect();
        if (!def.outside && !InsideRect(r, parent))
            out.push_back(FaultAt(file_, def) +
                          (parentIsScreen ? "runs off the screen" : "sticks out of its parent"));
        // A text's own box may be generous: where its letters fall is checked instead.
        else if (!def.outside && !def.fill && !def.label && parentRim &&
                 !OnTheFace(r, parent, *parentRim, 0.f))
            out.push_back(FaultAt(file_, def) + "hangs over the rim of its card");
        else if (!def.outside && !def.fill && !def.label && !def.button && !def.toggle &&
                 parentRim && !OnTheFace(r, parent, *parentRim, kCardMargin * scale_))
            out.push_back(FaultAt(file_, def) + "keeps no margin inside its card");
        if (def.label) {
            Text(def, r);
            labels.push_back({&def, &o});
        }
        defs[&o] = &def;
        if (def.slider) Bar(def, o);
        if (!def.active || def.rowTemplate) hidden.push_back(&o);
        const FrameRim* rim = CardRimOf(def);
        chain_.push_back({&def, r});
        std::vector<std::pair<const ElementDef*, engine::SceneObject*>> siblings;
        for (const ElementDef& child : def.children) {
            engine::SceneObject* c = nullptr;
            for (std::size_t i = 0; i < o.childCount() && !c; ++i)
                if (o.child(i).name == child.name && !used_.contains(&o.child(i))) c = &o.child(i);
            if (!c) continue;
            used_.insert(c);
            Element(child, *c, r, false, rim);
            if (c->GetComponent<uikit::RectTransform>()) siblings.emplace_back(&child, c);
        }
        chain_.pop_back();
        Overlaps(siblings);
    }

    // Inside the card's face, `margin` pixels in from its rim.
    static bool OnTheFace(const uikit::Rect& in, const uikit::Rect& card, const FrameRim& rim,
                          float margin) {
        const engine::Vec2 lo = card.min + engine::Vec2{rim.left * card.size.x + margin,
                                                        rim.bottom * card.size.y + margin};
        const engine::Vec2 hi = card.max() - engine::Vec2{rim.right * card.size.x + margin,
                                                          rim.top * card.size.y + margin};
        return in.min.x >= lo.x - kSlackPx && in.min.y >= lo.y - kSlackPx &&
               in.max().x <= hi.x + kSlackPx && in.max().y <= hi.y + kSlackPx;
    }

    // A bar's picture fill, nearly empty, is cut at the value and keeps its round ends; a
    // fill squeezed into the short part is drawn as a block.
    void Bar(const ElementDef& def, engine::SceneObject& o) {
        auto* slider = o.GetComponent<uikit::Slider>();
        uikit::RectTransform* fill = slider ? slider->fillRect.Get() : nullptr;
        const auto* bar = o.GetComponent<uikit::RectTransform>();
        const auto* picture = fill ? fill->object().GetComponent<uikit::Image>() : nullptr;
        // Only a fill drawn with a picture has round ends to lose, so bars without one are left
        // out.
        if (!fill || !bar || !picture || picture->sprite.empty()) return;
        // The trial value is put back below, because the slider's children are measured after this
        // returns.
        const float before = slider->normalizedValue();
        slider->SetNormalizedValue(0.03f);
        slider->UpdateVisuals();
        const uikit::Rect f = fill->screenRect();
        const uikit::Rect b = bar->screenRect();
        // Width over height; the floor of 1 keeps a flat rectangle from dividing by zero.
        const auto ratio = [](const uikit::Rect& x) { return x.size.x / std::max(1.f, x.size.y); };
        // A bar of 300 x 30 has ratio 10. A fill squeezed to 9 x 30 has 0.3, below the limit of 5,
        // while one that keeps its full size and is merely cut stays near 10.
        if (ratio(f) < 0.5f * ratio(b))
            out.push_back(FaultAt(file_, def) + "squeezes its fill into a block when nearly empty");
        if (!InsideRect(f, b)) out.push_back(FaultAt(file_, def) + "draws its fill outside it");
        slider->SetNormalizedValue(before);
        slider->UpdateVisuals();
    }

    static uikit::Rect RectOf(const engine::SceneObject& o) {
        return o.GetComponent<uikit::RectTransform>()->screenRect();
    }
    static bool Cut(const uikit::Rect& a, const uikit::Rect& b) {
        const uikit::Rect cut = a.Intersect(b);
        return cut.size.x > kSlackPx && cut.size.y > kSlackPx;
    }

    // Siblings apart; and what a sibling lets stick out of it (an icon over its pill's end)
    // stays off the others, which did not agree to be overlapped.
    void Overlaps(const std::vector<std::pair<const ElementDef*, engine::SceneObject*>>& siblings) {
        for (std::size_t i = 0; i < siblings.size(); ++i) {
            for (std::size_t j = 0; j < siblings.size(); ++j) {
                if (i == j) continue;
                const ElementDef& a = *siblings[i].first;
                const ElementDef& b = *siblings[j].first;
                if (a.fill || b.fill || a.overlap || b.overlap) continue;
                if (j > i && Cut(RectOf(*siblings[i].second), RectOf(*siblings[j].second)))
                    out.push_back(FaultAt(file_, b) + "overlaps \"" + a.name + "\"");
                for (const ElementDef& child : a.children) {
                    if (!child.outside || child.fill) continue;
                    const engine::SceneObject* c = siblings[i].second->FindChild(child.name);
                    if (c && c->GetComponent<uikit::RectTransform>() &&
                        Cut(RectOf(*c), RectOf(*siblings[j].second)))
                        out.push_back(FaultAt(file_, child) + "of \"" + a.name + "\" overlaps \"" +
                                      b.name + "\"");
                }
            }
        }
    }

    // Where the text's lines fall in its box, in pixels.
    uikit::Rect InkOf(const ElementDef& def, const uikit::Rect& box, engine::Vec2 need) const {
        const engine::Vec2 px = need * scale_;
        engine::Vec2 min = box.min;
        switch (def.label->hAlign) {
            case uikit::HAlign::Left:
                break;
            case uikit::HAlign::Center:
                min.x = box.centre().x - px.x / 2.f;
                break;
            case uikit::HAlign::Right:
                min.x = box.max().x - px.x;
                break;
        }
        switch (def.label->vAlign) {
            case uikit::VAlign::Top:
                min.y = box.max().y - px.y;
                break;
            case uikit::VAlign::Middle:
                min.y = box.centre().y - px.y / 2.f;
                break;
            case uikit::VAlign::Bottom:
                break;
        }
        return {min, px};
    }

    // The text's lines are not cut by the screen nor by what the label sits in (up to an
    // element that is meant to stick out), and stay the margin inside the face of its card.
    void Cuts(const ElementDef& def, const uikit::Rect& ink, const std::string& what) {
        if (!InsideRect(ink, {{0.f, 0.f}, check_.screen})) {
            out.push_back(FaultAt(file_, def) + what + " is cut by the screen's edge");
            return;
        }
        if (def.outside) return;
        for (std::size_t k = chain_.size(); k-- > 0;) {
            const Ancestor& a = chain_[k];
            if (const FrameRim* rim = CardRimOf(*a.def)) {
                if (!OnTheFace(ink, a.rect, *rim, kCardMargin * scale_))
                    out.push_back(FaultAt(file_, def) + what + " keeps no margin inside \"" +
                                  a.def->name + "\"");
                return;
            }
            if (!InsideRect(ink, a.rect)) {
                out.push_back(FaultAt(file_, def) + what + " is cut by \"" + a.def->name + "\"");
                return;
            }
            if (a.def->outside) return;
        }
    }

    // The entries a label shows: its own and those the code switches it to.
    std::vector<std::string> KeysOf(const LabelDef& label) const {
        std::vector<std::string> keys;
        if (!label.key.empty()) keys.push_back(label.key);
        for (const std::string& k : label.alsoShows) {
            if (k.empty()) continue;
            if (k.back() != '*' || !check_.locales || check_.locales->empty()) {
                keys.push_back(k);
                continue;
            }
            const std::string prefix = k.substr(0, k.size() - 1);
            for (const auto& [entry, text] : check_.locales->begin()->second)
                if (entry.starts_with(prefix) && entry != label.key) keys.push_back(entry);
        }
        return keys;
    }

    void Text(const ElementDef& def, const uikit::Rect& box) {
        std::vector<std::pair<std::string, std::string>> texts;  // locale, text
        const std::vector<std::string> keys = KeysOf(*def.label);
        if (!keys.empty()) {
            if (check_.locales) {
                for (const std::string& key : keys) {
                    for (const auto& [code, entries] : *check_.locales) {
                        auto it = entries.find(key);
                        if (it == entries.end())
                            out.push_back(FaultAt(file_, def) + "has no text \"" + key + "\" in " +
                                          code);
                        else
                            texts.emplace_back(code, it->second);
                    }
                }
            }
        } else if (!def.label->text.empty()) {
            texts.emplace_back("", def.label->text);
        }
        const engine::Vec2 size = box.size / scale_;  // canvas units
        for (const auto& [code, text] : texts) {
            uikit::TextQuery q;
            q.text = text;
            const float designed = def.label->fontSize * check_.textScale;
            q.fontSize = designed;
            const bool wraps = def.label->wrap || (def.label->wrapLarger && check_.textScale > 1.f);
            q.wrapWidth = wraps ? size.x : 0.f;
            auto measure = [&] {
                return check_.measure ? check_.measure(q) : uikit::EstimateText(q);
            };
            engine::Vec2 need = measure();
            // As the label does: a one-line text too wide is drawn smaller, down to its minimum;
            // above the normal text size, any text gives back what its box lacks, down to
            // what it may be at the normal size.
            const float least = def.label->minFontSize * check_.textScale;
            if (check_.textScale > 1.f) {
                const float base = def.label->fontSize;
                const float min = def.label->minFontSize;
                const float floor = min > 0.f && min < base ? min : base;
                q.fontSize = uikit::Label::FitLarger(designed, floor, size, wraps, [&](float s) {
                    uikit::TextQuery at = q;
                    at.fontSize = s;
                    return check_.measure ? check_.measure(at) : uikit::EstimateText(at);
                });
                need = measure();
            } else if (!def.label->wrap && least > 0.f && need.x > size.x && least < q.fontSize) {
                q.fontSize = uikit::Label::ShrinkToFit(q.fontSize, least, size.x, [&](float s) {
                    uikit::TextQuery at = q;
                    at.fontSize = s;
                    return check_.measure ? check_.measure(at).x : uikit::EstimateText(at).x;
                });
                need = measure();
            }
            if (check_.growth)
                check_.growth->push_back({FaultAt(file_, def), code, text,
                                          q.fontSize / def.label->fontSize, def.label->even});
            const std::string what = "\"" + text + "\"" + (code.empty() ? "" : " (" + code + ")");
            // Larger text never ends smaller than the normal size's readable least.
            const float readable =
                kLeastShrink * (check_.textScale > 1.f ? def.label->fontSize : designed);
            if (q.fontSize < readable - 0.01f)
                out.push_back(FaultAt(file_, def) + what + " shrinks to " +
                              std::to_string(static_cast<int>(q.fontSize + 0.5f)) + " of its " +
                              std::to_string(static_cast<int>(readable / kLeastShrink + 0.5f)));
            // A line's height includes the gap to a next line, which the last one needs not.
            const float leading = 0.2f * q.fontSize;
            if (need.x > size.x + kSlackPx || need.y > size.y + leading + kSlackPx) {
                out.push_back(FaultAt(file_, def) + what + " needs " +
                              std::to_string(static_cast<int>(need.x + 0.5f)) + " x " +
                              std::to_string(static_cast<int>(need.y + 0.5f)) + ", has " +
                              std::to_string(static_cast<int>(size.x + 0.5f)) + " x " +
                              std::to_string(static_cast<int>(size.y + 0.5f)));
            }
            engine::Vec2 inked = need;
            inked.y = std::max(0.f, need.y - leading);
            Cuts(def, InkOf(def, box, inked), what);
        }
    }

    std::vector<std::string> out;
    std::vector<SeenLabel> labels;
    std::vector<engine::SceneObject*> hidden;  // built hidden: opened by the code
    std::map<const engine::SceneObject*, const ElementDef*> defs;

  private:
    const PanelFile& file_;
    const LayoutCheck& check_;
    float scale_;
    std::set<const engine::SceneObject*> used_;
    std::vector<Ancestor> chain_;
};

using uikit::LinearChannel;

float Luminance(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return 0.2126f * LinearChannel(r) + 0.7152f * LinearChannel(g) + 0.0722f * LinearChannel(b);
}

float RatioOf(float la, float lb) {
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// The texts of one language on the built labels, as the game's bindings would set them.
void ShowTexts(const std::vector<SeenLabel>& labels, const LocaleTexts* locales,
               const std::string& code) {
    const auto entries = locales ? locales->find(code) : LocaleTexts::const_iterator{};
    for (const SeenLabel& l : labels) {
        auto* label = l.object->GetComponent<uikit::Label>();
        if (!label || l.def->label->key.empty() || !locales || entries == locales->end()) continue;
        auto it = entries->second.find(l.def->label->key);
        if (it == entries->second.end()) continue;
        std::string text = it->second;
        // A number where the code puts one.
        for (char n = '0'; n <= '3'; ++n) {
            const std::string slot = std::string("{") + n + "}";
            for (std::size_t at = text.find(slot); at != std::string::npos; at = text.find(slot))
                text.replace(at, 3, "12");
        }
        label->SetText(text);
    }
}

// Draws the built panel and measures every text against what is drawn behind it: once as it
// opens, once more for each element that is built hidden (with it shown), with the bars full
// and empty.
class ContrastPass {
    // Drawings a new size of a picture takes to be rasterized in place of a stand-in: the
    // raster cache waits ten frames of a size before it makes it, and two more to be sure.
    static constexpr int kSettleDrawings = 12;

  public:
    ContrastPass(engine::Engine& e, const PanelFile& file, const LayoutCheck& check,
                 Checker& checker)
        : e_(e), file_(file), check_(check), checker_(checker), drawer_(e, *check.renderer) {
        e.CreateObject("Camera").AddComponent<engine::Camera>();
        e.FindAll(sliders_, true);
    }

    // As a person would see it: a row of each list, the bars half full.
    void KeepDrawings() {
        if (!check_.keepDrawing || !check_.locales) return;
        std::vector<engine::SceneObject*> rows;
        for (engine::SceneObject* o : checker_.hidden)
            if (o->IsTemplate() || checker_.defs[o]->rowTemplate) rows.push_back(o);
        for (engine::SceneObject* o : rows) o->SetActive(true);
        for (uikit::Slider* s : sliders_) {
            s->SetNormalizedValue(0.5f);
            s->UpdateVisuals();
        }
        for (const auto& [code, texts] : *check_.locales) {
            ShowTexts(checker_.labels, check_.locales, code);
            check_.keepDrawing(file_.stem + "_" + code, Draw(shown_));
        }
        for (engine::SceneObject* o : rows) o->SetActive(false);
    }

    void Run() {
        ShowTexts(checker_.labels, check_.locales, check_.contrastLocale);
        Scene(nullptr);
        for (engine::SceneObject* h : checker_.hidden) Scene(h);
    }

  private:
    const render::Image& Draw(render::Image& into) {
        auto it = check_.backdrops.find(file_.canvas);
        const render::Image* back = it != check_.backdrops.end() ? it->second : nullptr;
        drawer_.clearColor = render::Color::Hex(back ? 0x000000 : 0x1d3b2a);
        drawer_.Draw();
        if (!check_.renderer->Capture(into)) into = {};
        if (!back || back->width != into.width || back->height != into.height) return into;
        // Over black and over white: what the panel leaves uncovered shows as the difference,
        // and there the world shows through.
        drawer_.clearColor = render::Color::Hex(0xffffff);
        drawer_.Draw();
        if (!check_.renderer->Capture(overWhite_)) return into;
        for (std::size_t i = 0; i + 3 < into.rgba.size(); i += 4) {
            for (std::size_t c = i; c < i + 3; ++c) {
                const int uncovered = std::max(0, overWhite_.rgba[c] - into.rgba[c]);
                into.rgba[c] = static_cast<std::uint8_t>(
                    std::min(255, into.rgba[c] + (back->rgba[c] * uncovered + 127) / 255));
            }
        }
        return into;
    }

    // Shows `opened` (and what it sits in) for the drawing; measures the texts it holds.
    void Scene(engine::SceneObject* opened) {
        std::vector<engine::SceneObject*> shownNow;
        for (engine::SceneObject* o = opened; o; o = o->parent())
            if (!o->activeSelf()) {
                o->SetActive(true);
                shownNow.push_back(o);
            }
        // A text the drawing leaves out (a page scrolled out of its list) is measured where it
        // is scrolled to, not here.
        items_.clear();
        uikit::CollectDrawItems(e_, items_);
        std::set<const engine::SceneObject*> drawn;
        for (const uikit::UiDrawItem& item : items_)
            if (item.kind == uikit::UiDrawItem::Kind::Label) drawn.insert(item.source);
        std::vector<const SeenLabel*> measured;
        for (const SeenLabel& l : checker_.labels) {
            if (!drawn.contains(l.object)) continue;
            if (!l.object->activeInHierarchy() || !Under(*l.object, opened)) continue;
            const auto* label = l.object->GetComponent<uikit::Label>();
            if (label && !label->text.empty() && label->color.a > 0.05f && !Underlay(*l.object))
                measured.push_back(&l);
        }
        if (!measured.empty()) {
            for (float fill :
                 sliders_.empty() ? std::vector<float>{0.f} : std::vector<float>{1.f, 0.f}) {
                for (uikit::Slider* s : sliders_) {
                    s->SetNormalizedValue(fill);
                    s->UpdateVisuals();
                }
                Measure(measured, sliders_.empty() ? ""
                                  : fill > 0.5f    ? ", its bar full"
                                                   : ", its bar empty");
            }
        }
        for (engine::SceneObject* o : shownNow) o->SetActive(false);
    }

    // A text repeated by a later sibling is that one's outline or shadow: the one over it is
    // what is read.
    static bool Underlay(const engine::SceneObject& o) {
        const engine::SceneObject* parent = o.parent();
        const auto* mine = o.GetComponent<uikit::Label>();
        if (!parent || !mine) return false;
        bool after = false;
        for (std::size_t i = 0; i < parent->childCount(); ++i) {
            const engine::SceneObject& c = parent->child(i);
            if (&c == &o) {
                after = true;
            } else if (after) {
                const auto* other = c.GetComponent<uikit::Label>();
                if (other && other->text == mine->text && c.activeInHierarchy()) return true;
            }
        }
        return false;
    }

    static bool Under(const engine::SceneObject& o, const engine::SceneObject* top) {
        if (!top) return true;
        for (const engine::SceneObject* p = &o; p; p = p->parent())
            if (p == top) return true;
        return false;
    }

    PixelBox BoxOf(const engine::SceneObject& o, int w, int h) const {
        const uikit::Rect r = o.GetComponent<uikit::RectTransform>()->screenRect();
        // Room for lines that run over the box.
        const float growX = 0.25f * r.size.x, growY = 0.5f * r.size.y;
        PixelBox b;
        b.x0 = std::clamp(static_cast<int>(std::floor(r.min.x - growX)), 0, w);
        b.x1 = std::clamp(static_cast<int>(std::ceil(r.max().x + growX)), 0, w);
        b.y0 = std::clamp(static_cast<int>(std::floor(h - r.max().y - growY)), 0, h);
        b.y1 = std::clamp(static_cast<int>(std::ceil(h - r.min.y + growY)), 0, h);
        return b;
    }

    static bool Apart(const PixelBox& a, const PixelBox& b) {
        return a.x1 <= b.x0 || b.x1 <= a.x0 || a.y1 <= b.y0 || b.y1 <= a.y0;
    }

    void Measure(const std::vector<const SeenLabel*>& labels, const std::string& state) {
        // Under high contrast a text's two paints lie close together (both on its plate's
        // side): a picture whose stand-in is swapped for its own raster between them would
        // outweigh the glyphs, so the pictures settle first.
        const int settle = check_.highContrast ? kSettleDrawings : 1;
        for (int i = 0; i < settle; ++i) Draw(shown_);
        if (shown_.width == 0) return;
        const int w = shown_.width, h = shown_.height;
        // Texts whose boxes are apart are drawn black, white and hidden together.
        std::vector<bool> done(labels.size(), false);
        for (std::size_t first = 0; first < labels.size(); ++first) {
            if (done[first]) continue;
            std::vector<std::size_t> batch;
            std::vector<PixelBox> boxes;
            for (std::size_t i = first; i < labels.size(); ++i) {
                if (done[i]) continue;
                const PixelBox b = BoxOf(*labels[i]->object, w, h);
                if (!std::all_of(boxes.begin(), boxes.end(),
                                 [&](const PixelBox& o) { return Apart(o, b); }))
                    continue;
                batch.push_back(i);
                boxes.push_back(b);
                done[i] = true;
            }
            std::vector<engine::Color> colours;
            for (std::size_t i : batch)
                colours.push_back(labels[i]->object->GetComponent<uikit::Label>()->color);
            const auto paint = [&](Paint p) {
                for (std::size_t k = 0; k < batch.size(); ++k)
                    labels[batch[k]]->object->GetComponent<uikit::Label>()->color =
                        Painted(colours[k], p);
            };
            paint(Paint::Dark);
            Draw(black_);
            paint(Paint::Light);
            Draw(white_);
            paint(Paint::Hidden);
            Draw(behind_);
            for (std::size_t k = 0; k < batch.size(); ++k)
                labels[batch[k]]->object->GetComponent<uikit::Label>()->color = colours[k];
            for (std::size_t k = 0; k < batch.size(); ++k) {
                const SeenLabel& l = *labels[batch[k]];
                if (!reported_.insert(l.object).second) continue;
                const TextContrast c =
                    MeasureTextContrast(shown_, behind_, black_, white_, boxes[k]);
                const std::string text = "\"" + l.object->GetComponent<uikit::Label>()->text +
                                         "\" (" +
                                         (l.def->label->key.empty() ? std::string("as written")
                                                                    : check_.contrastLocale) +
                                         state + ")";
                if ((c.glyphPixels == 0 || c.ratio < check_.leastContrast) && Alone(l, boxes[k]))
                    continue;
                if (c.glyphPixels == 0) {
                    checker_.out.push_back(FaultAt(file_, *l.def) + text +
                                           " is not seen: something is drawn over it");
                } else if (c.ratio < check_.leastContrast) {
                    checker_.out.push_back(FaultAt(file_, *l.def) + text + " " + Ratio(c));
                } else {
                    reported_.erase(l.object);  // may still fail in another state
                }
            }
        }
    }

    // A text under an element meant to overlap its siblings (one of several shown by turns)
    // is measured again with those siblings hidden; true when it then passes.
    bool Alone(const SeenLabel& l, const PixelBox& box) {
        for (engine::SceneObject* alt = l.object; alt && alt->parent(); alt = alt->parent()) {
            auto own = checker_.defs.find(alt);
            if (own == checker_.defs.end() || !own->second->overlap) continue;
            std::vector<engine::SceneObject*> off;
            engine::SceneObject& parent = *alt->parent();
            for (std::size_t i = 0; i < parent.childCount(); ++i) {
                engine::SceneObject& c = parent.child(i);
                auto it = checker_.defs.find(&c);
                // Backgrounds stay: a stretched picture with nothing in it.
                const bool background =
                    it != checker_.defs.end() && it->second->fill && it->second->children.empty();
                if (&c != alt && c.activeSelf() && it != checker_.defs.end() && !background) {
                    c.SetActive(false);
                    off.push_back(&c);
                }
            }
            const TextContrast c = MeasureOne(l, box);
            for (engine::SceneObject* o : off) o->SetActive(true);
            if (c.glyphPixels == 0) continue;
            if (c.ratio < check_.leastContrast) {
                const std::string text = "\"" + l.object->GetComponent<uikit::Label>()->text + "\"";
                checker_.out.push_back(FaultAt(file_, *l.def) + text + " (alone) " + Ratio(c));
            }
            return true;
        }
        return false;
    }

    std::string Ratio(const TextContrast& c) const {
        char ratio[16], least[16];
        std::snprintf(ratio, sizeof ratio, "%.2f", c.ratio);
        std::snprintf(least, sizeof least, "%.3g", check_.leastContrast);
        return std::string("stands out ") + ratio + ":1 against what is drawn behind it (needs " +
               least + ":1" + (check_.highContrast ? " under high contrast)" : ")");
    }

    // The colours a text is drawn in to tell its glyphs from what is behind: darkest, lightest
    // and not at all. Under high contrast the text's plate stays as it is in all three (a plate
    // follows how light the text is, not its alpha), so both paints keep to its side.
    enum class Paint { Dark, Light, Hidden };
    engine::Color Painted(const engine::Color& own, Paint p) const {
        if (!check_.highContrast) {
            if (p == Paint::Hidden) return own.WithAlpha(0.f);
            const float rgb = p == Paint::Dark ? 0.f : 1.f;
            return {rgb, rgb, rgb, own.a};
        }
        const bool onLight = uikit::Contrasted(own).plate == uikit::kLightPlate;
        if (p == Paint::Hidden) return own.WithAlpha(0.002f);  // drawn, with its plate, unseen
        const float rgb =
            onLight ? (p == Paint::Dark ? 0.f : 0.42f) : (p == Paint::Dark ? 0.55f : 1.f);
        return {rgb, rgb, rgb, own.a};
    }

    TextContrast MeasureOne(const SeenLabel& l, const PixelBox& box) {
        auto* label = l.object->GetComponent<uikit::Label>();
        const engine::Color colour = label->color;
        render::Image shown, behind, black, white;
        Draw(shown);
        label->color = Painted(colour, Paint::Dark);
        Draw(black);
        label->color = Painted(colour, Paint::Light);
        Draw(white);
        label->color = Painted(colour, Paint::Hidden);
        Draw(behind);
        label->color = colour;
        return MeasureTextContrast(shown, behind, black, white, box);
    }

    engine::Engine& e_;
    const PanelFile& file_;
    const LayoutCheck& check_;
    Checker& checker_;
    render::SceneDrawer drawer_;
    std::vector<uikit::Slider*> sliders_;
    std::set<const engine::SceneObject*> reported_;
    render::Image shown_, behind_, black_, white_, overWhite_;
    std::vector<uikit::UiDrawItem> items_;
};

}  // namespace

float ContrastRatio(std::uint32_t a, std::uint32_t b) {
    const auto lum = [](std::uint32_t c) {
        return Luminance(static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                         static_cast<std::uint8_t>(c));
    };
    return RatioOf(lum(a), lum(b));
}

TextContrast MeasureTextContrast(const render::Image& shown, const render::Image& behind,
                                 const render::Image& black, const render::Image& white,
                                 PixelBox box) {
    const int w = shown.width, h = shown.height;
    for (const render::Image* i : {&behind, &black, &white})
        if (i->width != w || i->height != h) return {};
    box.x0 = std::clamp(box.x0, 0, w);
    box.x1 = std::clamp(box.x1, 0, w);
    box.y0 = std::clamp(box.y0, 0, h);
    box.y1 = std::clamp(box.y1, 0, h);
    const auto at = [w](const render::Image& i, int x, int y) {
        return &i.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                        static_cast<std::size_t>(x)) *
                       4];
    };
    // How much of each pixel the glyphs cover: white and black text differ there by it.
    int most = 0;
    std::vector<std::uint8_t> cover(static_cast<std::size_t>(std::max(0, box.x1 - box.x0)) *
                                    static_cast<std::size_t>(std::max(0, box.y1 - box.y0)));
    std::size_t n = 0;
    for (int y = box.y0; y < box.y1; ++y) {
        for (int x = box.x0; x < box.x1; ++x, ++n) {
            const std::uint8_t* wp = at(white, x, y);
            const std::uint8_t* kp = at(black, x, y);
            int c = 0;
            for (int ch = 0; ch < 3; ++ch) c = std::max(c, wp[ch] - kp[ch]);
            cover[n] = static_cast<std::uint8_t>(std::max(0, c));
            most = std::max(most, c);
        }
    }
    // Less than a twelfth of a glyph anywhere: nothing of the text is seen.
    if (most < 20) return {};
    std::vector<float> ratios;
    n = 0;
    for (int y = box.y0; y < box.y1; ++y) {
        for (int x = box.x0; x < box.x1; ++x, ++n) {
            if (cover[n] * 4 < most * 3) continue;
            const std::uint8_t* s = at(shown, x, y);
            const std::uint8_t* b = at(behind, x, y);
            ratios.push_back(RatioOf(Luminance(s[0], s[1], s[2]), Luminance(b[0], b[1], b[2])));
        }
    }
    if (ratios.empty()) return {};
    const std::size_t tenth = ratios.size() / 10;
    std::nth_element(ratios.begin(), ratios.begin() + static_cast<std::ptrdiff_t>(tenth),
                     ratios.end());
    return {ratios[tenth], static_cast<int>(ratios.size())};
}

LocaleTexts ReadLocaleTexts(const std::string& folder) {
    LocaleTexts all;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() != ".json") continue;
        const storage::TextRead file =
            storage::ReadTextFile(entry.path(), storage::kLocaleFileLimit);
        if (!file.ok()) {
            engine::LogError("locale file " + entry.path().string() + " cannot be read (" +
                             file.why + "); its texts are not checked");
            continue;
        }
        const nlohmann::json j = nlohmann::json::parse(file.text, nullptr, false);
        if (j.is_discarded() || !j.contains("tables")) continue;
        auto& texts = all[entry.path().stem().string()];
        const nlohmann::json table = j["tables"].value("Translates", nlohmann::json::object());
        for (auto it = table.begin(); it != table.end(); ++it) {
            if (it.value().is_string()) {
                texts[it.key()] = it.value().get<std::string>();
                continue;
            }
            // A plural entry is checked by its longest form: the widest way it can read.
            if (!it.value().is_object()) continue;
            std::string longest;
            for (const auto& form : it.value())
                if (form.is_string() &&
                    CodePoints(form.get_ref<const std::string&>()) >= CodePoints(longest))
                    longest = form.get<std::string>();
            if (!longest.empty()) texts[it.key()] = std::move(longest);
        }
    }
    return all;
}

std::vector<std::string> CheckLayout(const PanelLibrary& library, const PanelFile& file,
                                     const LayoutCheck& check) {
    if (!file.error.empty()) return {file.error};
    engine::Engine e;
    e.SetScreenSize(static_cast<int>(check.screen.x), static_cast<int>(check.screen.y));
    engine::SceneObject& canvasObject = e.CreateObject(file.canvas);
    auto& canvas = canvasObject.AddComponent<uikit::Canvas>();
    canvas.sortOrder = file.order;
    engine::SceneObject* parent = &canvasObject;
    uikit::Rect parentRect{{0.f, 0.f}, check.screen};
    bool parentIsScreen = true;
    if (!file.in.empty()) {
        // The panel it sits in, built too; a file that names a missing one is reported.
        const PanelFile* host = nullptr;
        for (const PanelFile& p : library.Panels())
            if (FindElement(p.elements, file.in) && &p != &file) host = &p;
        if (!host) return {file.path + ":1: \"in\": no panel has an element \"" + file.in + "\""};
        BuildPanel(e, canvasObject, *host, {.animate = false, .localize = false});
        for (std::size_t i = 0; i < canvasObject.childCount() && parent == &canvasObject; ++i) {
            engine::SceneObject& top = canvasObject.child(i);
            if (top.name == file.in) parent = &top;
        }
        if (auto* rt = parent->GetComponent<uikit::RectTransform>()) {
            parentRect = rt->screenRect();
            parentIsScreen = false;
        }
    }
    const std::size_t first = parent->childCount();
    BuildPanel(e, *parent, file, {.animate = false, .localize = false});
    Checker checker(file, check, canvas.scaleFactor());
    const std::size_t grownBefore = check.growth ? check.growth->size() : 0;
    for (std::size_t i = 0; i < file.elements.size(); ++i)
        checker.Element(file.elements[i], parent->child(first + i), parentRect, parentIsScreen);
    if (check.growth && check.textScale > 1.f) {
        // An even group is drawn at the size of its smallest, in each language.
        std::map<std::pair<std::string, std::string>, float> least;
        for (std::size_t i = grownBefore; i < check.growth->size(); ++i) {
            const TextGrowth& g = (*check.growth)[i];
            if (g.even.empty()) continue;
            auto [it, added] = least.try_emplace({g.even, g.locale}, g.grown);
            if (!added) it->second = std::min(it->second, g.grown);
        }
        for (std::size_t i = grownBefore; i < check.growth->size(); ++i) {
            TextGrowth& g = (*check.growth)[i];
            if (!g.even.empty())
                g.grown = std::min(g.grown, std::max(least[{g.even, g.locale}], 1.f));
        }
    }
    if (check.renderer) {
        // Drawn as the code opens it: the panel and what it sits in shown.
        for (engine::SceneObject* o = parent; o; o = o->parent()) o->SetActive(true);
        for (std::size_t i = 0; i < file.elements.size(); ++i) {
            engine::SceneObject& top = parent->child(first + i);
            top.SetActive(true);
            checker.hidden.erase(std::remove(checker.hidden.begin(), checker.hidden.end(), &top),
                                 checker.hidden.end());
        }
        const bool wasHigh = uikit::HighContrast();
        uikit::SetHighContrast(check.highContrast);
        ContrastPass pass(e, file, check, checker);
        pass.KeepDrawings();
        pass.Run();
        uikit::SetHighContrast(wasHigh);
    }
    return checker.out;
}

std::map<std::string, std::pair<int, int>> GrowthShares(const std::vector<TextGrowth>& growth,
                                                        const std::vector<std::string>& locales,
                                                        float least) {
    std::map<std::string, std::pair<int, int>> shares;
    for (const std::string& code : locales) shares[code];
    for (const TextGrowth& g : growth) {
        for (auto& [code, share] : shares) {
            if (!g.locale.empty() && g.locale != code) continue;
            share.second += 1;
            if (g.grown >= least - 0.005f) share.first += 1;
        }
    }
    return shares;
}

}  // namespace content::panels
