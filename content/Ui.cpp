/*
 * Builds interface elements in layers: the lowest helpers create an object with a placed or
 * stretched rectangle, the next add a picture or a label to it, and the buttons and the card are
 * composed from those. Sizes inside the composed pieces are fractions of the size passed in, so
 * they scale with it. The builders hand back a reference to what they made, so the caller can go
 * on adjusting it, attach click handlers or add children.
 */
#include "content/Ui.h"

#include "host/text/LocalizationBinding.h"
#include "host/uikit/Button.h"
#include "host/uikit/Canvas.h"
#include "host/uikit/Image.h"
#include "host/uikit/RectTransform.h"
#include "ui/UIFlow.h"

namespace content::ui {

engine::SceneObject& Canvas(engine::Engine& e, std::string name, int sortOrder) {
    engine::SceneObject& o = e.CreateObject(std::move(name));
    o.AddComponent<uikit::Canvas>().sortOrder = sortOrder;
    return o;
}

engine::SceneObject& Box(engine::Engine& e, engine::SceneObject& parent, std::string name,
                         engine::Vec2 anchor, engine::Vec2 at, engine::Vec2 size) {
    engine::SceneObject& o = e.CreateObject(std::move(name), &parent);
    auto& rt = o.AddComponent<uikit::RectTransform>();
    // Equal minimum and maximum anchors pin the element to one point of its parent, and the pivot
    // uses the same fractions. With anchor {1, 1} and offset {30, 30}, the element's top right
    // corner lies 30 units beyond the parent's on both axes.
    rt.anchorMin = rt.anchorMax = anchor;
    rt.pivot = anchor;
    rt.anchoredPosition = at;
    rt.sizeDelta = size;
    return o;
}

engine::SceneObject& Fill(engine::Engine& e, engine::SceneObject& parent, std::string name) {
    engine::SceneObject& o = e.CreateObject(std::move(name), &parent);
    o.AddComponent<uikit::RectTransform>().Stretch();
    return o;
}

uikit::Image& Picture(engine::SceneObject& o, std::string_view sprite, engine::Color color) {
    auto& image = o.AddComponent<uikit::Image>(sprite);
    image.color = color;
    return image;
}

uikit::Image& Veil(engine::Engine& e, engine::SceneObject& parent, engine::Color color) {
    return Picture(Fill(e, parent, "Veil"), "", color);
}

uikit::Label& Text(engine::Engine& e, engine::SceneObject& parent, std::string name,
                   std::string_view text, float fontSize, engine::Color color, engine::Vec2 anchor,
                   engine::Vec2 at, engine::Vec2 size) {
    engine::SceneObject& o = Box(e, parent, std::move(name), anchor, at, size);
    auto& label = o.AddComponent<uikit::Label>(text);
    label.fontSize = fontSize;
    label.color = color;
    return label;
}

uikit::Label& LocalText(engine::Engine& e, engine::SceneObject& parent, std::string name,
                        std::string_view entry, float fontSize, engine::Color color,
                        engine::Vec2 anchor, engine::Vec2 at, engine::Vec2 size) {
    uikit::Label& label = Text(e, parent, std::move(name), "", fontSize, color, anchor, at, size);
    // The binding goes on the label's own object and is given the entry there, while the caller
    // receives the plain label and can still restyle it.
    label.object().AddComponent<text::LocalizationBinding>().SetEntry(entry);
    return label;
}

// The caption scales with the button: at the default 560 x 170 the font is 61.2, the text box 520
// x 119, and it sits 8.5 above the centre. The width has to exceed 40, which is taken off for the
// side margins. No click handler is set here.
uikit::Button& WideButton(engine::Engine& e, engine::SceneObject& parent, std::string name,
                          std::string_view sprite, std::string_view entry, engine::Vec2 anchor,
                          engine::Vec2 at, engine::Vec2 size) {
    engine::SceneObject& o = Box(e, parent, std::move(name), anchor, at, size);
    Picture(o, sprite);
    auto& button = o.AddComponent<uikit::Button>();
    // The caption sits on the face of the button, above its darker lip.
    LocalText(e, o, "Caption", entry, size.y * 0.36f, palette::kCream, {0.5f, 0.5f},
              {0.f, size.y * 0.05f}, {size.x - 40.f, size.y * 0.7f});
    return button;
}

uikit::Button& RoundButton(engine::Engine& e, engine::SceneObject& parent, std::string name,
                           std::string_view icon, engine::Vec2 anchor, engine::Vec2 at,
                           float diameter) {
    engine::SceneObject& o = Box(e, parent, std::move(name), anchor, at, {diameter, diameter});
    Picture(o, "btn_round");
    auto& button = o.AddComponent<uikit::Button>();
    // At the default diameter of 170 the icon gets a 93.5 square, raised by 5.1. Its aspect is
    // preserved, so a picture that isn't square is not stretched to fill it.
    engine::SceneObject& glyph = Box(e, o, "Icon", {0.5f, 0.5f}, {0.f, diameter * 0.03f},
                                     {diameter * 0.55f, diameter * 0.55f});
    Picture(glyph, icon).preserveAspect = true;
    return button;
}

// Call it once per panel, as each call adds another Animator and UIFlow. Unscaled time lets the
// panel move while the game is paused, and the flow is handed this very animator to drive.
void Animate(engine::SceneObject& panel, anim::PanelStyle style) {
    auto& animator = panel.AddComponent<anim::Animator>(anim::PanelAnimation(style));
    animator.PrepareTargets();
    animator.unscaledTime = true;
    panel.AddComponent<::ui::UIFlow>().animator = &animator;
}

engine::SceneObject& Card(engine::Engine& e, engine::SceneObject& panel, std::string_view title,
                          engine::Vec2 size, std::function<void()> close) {
    engine::SceneObject& card = Box(e, panel, "Card", {0.5f, 0.5f}, {}, size);
    // Only a card taller than it is wide gets the tall art; a square one takes the wide.
    Picture(card, size.y > size.x ? "panel_tall" : "panel_wide");
    // Both ribbon sides derive from the card's width, which keeps it at 4 to 1 whatever the card's
    // height: a 900 wide card gets 810 x 202.5. Hung by its top middle and raised by 70, it stands
    // 70 units above the card's edge.
    engine::SceneObject& ribbon =
        Box(e, card, "Ribbon", {0.5f, 1.f}, {0.f, 70.f}, {size.x * 0.9f, size.x * 0.225f});
    Picture(ribbon, "ribbon");
    LocalText(e, ribbon, "Title", title, size.x * 0.07f, palette::kCream, {0.5f, 0.5f},
              {0.f, size.x * 0.02f}, {size.x * 0.7f, size.x * 0.12f});
    // An empty function means the card gets no close button at all, so the panel then needs
    // another way out.
    if (close) {
        engine::SceneObject& x = Box(e, card, "Close", {1.f, 1.f}, {30.f, 30.f}, {130.f, 130.f});
        Picture(x, "icon_close");
        x.AddComponent<uikit::Button>().OnClick(std::move(close));
    }
    return card;
}

}  // namespace content::ui
