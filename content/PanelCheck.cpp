#include "content/PanelCheck.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string_view>

#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/storage/ContentFile.h"
#include "host/uikit/Canvas.h"
#include "host/uikit/Image.h"
#include "host/uikit/RectTransform.h"
#include "host/uikit/Slider.h"

namespace content::panels {

namespace {

constexpr float kSlackPx = 1.f;  // rounding of anchored sizes

std::size_t CodePoints(const std::string& utf8) {
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}
// The wooden rim of the card pictures, as fractions of the picture (from their SVGs: a rim of
// 16 units round a 300-unit card, the lip below twice as deep). A button on a card stays on the
// card's face: over the rim it hangs over the frame.
struct FrameRim {
    std::string_view sprite;
    float left, right, top, bottom;
};
constexpr FrameRim kFrameRims[] = {
    {"panel_tall", 16.f / 300.f, 16.f / 300.f, 16.f / 400.f, 32.f / 400.f},
    {"panel_wide", 16.f / 300.f, 16.f / 300.f, 16.f / 200.f, 32.f / 200.f},
};

const FrameRim* CardRimOf(const ElementDef& def) {
    if (!def.image) return nullptr;
    for (const FrameRim& rim : kFrameRims)
        if (rim.sprite == def.image->sprite) return &rim;
    return nullptr;
}

std::string FaultAt(const PanelFile& file, const ElementDef& def) {
    return file.path + ":" + std::to_string(def.line) + ": \"" + def.name + "\" ";
}

bool InsideRect(const uikit::Rect& in, const uikit::Rect& outer) {
    return in.min.x >= outer.min.x - kSlackPx && in.min.y >= outer.min.y - kSlackPx &&
           in.max().x <= outer.max().x + kSlackPx && in.max().y <= outer.max().y + kSlackPx;
}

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
        else if (!def.outside && parentRim && (def.button || def.toggle) &&
                 !OnTheFace(r, parent, *parentRim))
            out.push_back(FaultAt(file_, def) + "hangs over the rim of its card");
        if (def.label) Text(def, r);
        if (def.slider) Bar(def, o);
        const FrameRim* rim = CardRimOf(def);
        std::vector<std::pair<const ElementDef*, uikit::Rect>> siblings;
        for (const ElementDef& child : def.children) {
            engine::SceneObject* c = nullptr;
            for (std::size_t i = 0; i < o.childCount() && !c; ++i)
                if (o.child(i).name == child.name && !used_.contains(&o.child(i))) c = &o.child(i);
            if (!c) continue;
            used_.insert(c);
            Element(child, *c, r, false, rim);
            if (auto* crt = c->GetComponent<uikit::RectTransform>())
                siblings.emplace_back(&child, crt->screenRect());
        }
        Overlaps(siblings);
    }

    static bool OnTheFace(const uikit::Rect& in, const uikit::Rect& card, const FrameRim& rim) {
        const engine::Vec2 lo =
            card.min + engine::Vec2{rim.left * card.size.x, rim.bottom * card.size.y};
        const engine::Vec2 hi =
            card.max() - engine::Vec2{rim.right * card.size.x, rim.top * card.size.y};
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
        if (!fill || !bar || !picture || picture->sprite.empty()) return;
        const float before = slider->normalizedValue();
        slider->SetNormalizedValue(0.03f);
        slider->UpdateVisuals();
        const uikit::Rect f = fill->screenRect();
        const uikit::Rect b = bar->screenRect();
        const auto ratio = [](const uikit::Rect& x) { return x.size.x / std::max(1.f, x.size.y); };
        if (ratio(f) < 0.5f * ratio(b))
            out.push_back(FaultAt(file_, def) + "squeezes its fill into a block when nearly empty");
        if (!InsideRect(f, b)) out.push_back(FaultAt(file_, def) + "draws its fill outside it");
        slider->SetNormalizedValue(before);
        slider->UpdateVisuals();
    }

    void Overlaps(const std::vector<std::pair<const ElementDef*, uikit::Rect>>& siblings) {
        for (std::size_t i = 0; i < siblings.size(); ++i) {
            for (std::size_t j = i + 1; j < siblings.size(); ++j) {
                const ElementDef& a = *siblings[i].first;
                const ElementDef& b = *siblings[j].first;
                if (a.fill || b.fill || a.overlap || b.overlap) continue;
                const uikit::Rect cut = siblings[i].second.Intersect(siblings[j].second);
                if (cut.size.x > kSlackPx && cut.size.y > kSlackPx)
                    out.push_back(FaultAt(file_, b) + "overlaps \"" + a.name + "\"");
            }
        }
    }

    void Text(const ElementDef& def, const uikit::Rect& box) {
        std::vector<std::pair<std::string, std::string>> texts;  // locale, text
        if (!def.label->key.empty()) {
            if (check_.locales) {
                for (const auto& [code, entries] : *check_.locales) {
                    auto it = entries.find(def.label->key);
                    if (it == entries.end())
                        out.push_back(FaultAt(file_, def) + "has no text \"" + def.label->key +
                                      "\" in " + code);
                    else
                        texts.emplace_back(code, it->second);
                }
            }
        } else if (!def.label->text.empty()) {
            texts.emplace_back("", def.label->text);
        }
        const engine::Vec2 size = box.size / scale_;  // canvas units
        for (const auto& [code, text] : texts) {
            uikit::TextQuery q;
            q.text = text;
            q.fontSize = def.label->fontSize;
            q.wrapWidth = def.label->wrap ? size.x : 0.f;
            auto measure = [&] {
                return check_.measure ? check_.measure(q) : uikit::EstimateText(q);
            };
            engine::Vec2 need = measure();
            // As the label does: a one-line text too wide is drawn smaller, down to its minimum.
            const float least = def.label->minFontSize;
            if (!def.label->wrap && least > 0.f && need.x > size.x && least < q.fontSize) {
                q.fontSize = uikit::Label::ShrinkToFit(q.fontSize, least, size.x, [&](float s) {
                    uikit::TextQuery at = q;
                    at.fontSize = s;
                    return check_.measure ? check_.measure(at).x : uikit::EstimateText(at).x;
                });
                need = measure();
            }
            // A line's height includes the gap to a next line, which the last one needs not.
            const float leading = 0.2f * q.fontSize;
            if (need.x > size.x + kSlackPx || need.y > size.y + leading + kSlackPx) {
                out.push_back(FaultAt(file_, def) + "\"" + text + "\"" +
                              (code.empty() ? "" : " (" + code + ")") + " needs " +
                              std::to_string(static_cast<int>(need.x + 0.5f)) + " x " +
                              std::to_string(static_cast<int>(need.y + 0.5f)) + ", has " +
                              std::to_string(static_cast<int>(size.x + 0.5f)) + " x " +
                              std::to_string(static_cast<int>(size.y + 0.5f)));
            }
        }
    }

    std::vector<std::string> out;

  private:
    const PanelFile& file_;
    const LayoutCheck& check_;
    float scale_;
    std::set<const engine::SceneObject*> used_;
};

}  // namespace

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
    for (std::size_t i = 0; i < file.elements.size(); ++i)
        checker.Element(file.elements[i], parent->child(first + i), parentRect, parentIsScreen);
    return checker.out;
}

}  // namespace content::panels
