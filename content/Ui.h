#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "host/anim/AnimatorDefinition.h"
#include "host/engine/Color.h"
#include "host/engine/Engine.h"
#include "host/uikit/Label.h"

namespace uikit {
class Button;
class Image;
class Label;
class RectTransform;
}  // namespace uikit

// Small builders for the screens, in canvas units (1080 x 1920, y up), and the palette every
// screen shares with the world's art.
namespace content::ui {

namespace palette {
inline constexpr engine::Color kInk = engine::Color::Hex(0x3d2b1f);       // outlines, dark text
inline constexpr engine::Color kCream = engine::Color::Hex(0xfff3e0);     // light text, cards
inline constexpr engine::Color kForest = engine::Color::Hex(0x1d3b2a);    // veils, strips
inline constexpr engine::Color kLeaf = engine::Color::Hex(0x2e5e3a);      // the transition
inline constexpr engine::Color kLeafDark = engine::Color::Hex(0x1b4d1f);  // title outline
inline constexpr engine::Color kGold = engine::Color::Hex(0xffd23f);      // stars, records
inline constexpr engine::Color kWhite = engine::Color::Hex(0xffffff);
}  // namespace palette

// A root canvas; higher sort orders draw over lower ones and take touches first.
engine::SceneObject& Canvas(engine::Engine& e, std::string name, int sortOrder);

// An element anchored at `anchor` of its parent (fractions), its pivot there, moved by `at`.
engine::SceneObject& Box(engine::Engine& e, engine::SceneObject& parent, std::string name,
                         engine::Vec2 anchor, engine::Vec2 at, engine::Vec2 size);
// An element filling its parent.
engine::SceneObject& Fill(engine::Engine& e, engine::SceneObject& parent, std::string name);

uikit::Image& Picture(engine::SceneObject& o, std::string_view sprite,
                      engine::Color color = palette::kWhite);
// A plain colour over the whole parent (a veil behind a popup, say).
uikit::Image& Veil(engine::Engine& e, engine::SceneObject& parent, engine::Color color);

uikit::Label& Text(engine::Engine& e, engine::SceneObject& parent, std::string name,
                   std::string_view text, float fontSize, engine::Color color,
                   engine::Vec2 anchor = {0.5f, 0.5f}, engine::Vec2 at = {},
                   engine::Vec2 size = {900.f, 120.f});
// A label showing an entry of the "Translates" table, in every language.
uikit::Label& LocalText(engine::Engine& e, engine::SceneObject& parent, std::string name,
                        std::string_view entry, float fontSize, engine::Color color,
                        engine::Vec2 anchor = {0.5f, 0.5f}, engine::Vec2 at = {},
                        engine::Vec2 size = {900.f, 120.f});

// A pill button with a localized caption.
uikit::Button& WideButton(engine::Engine& e, engine::SceneObject& parent, std::string name,
                          std::string_view sprite, std::string_view entry, engine::Vec2 anchor,
                          engine::Vec2 at, engine::Vec2 size = {560.f, 170.f});
// A round button with an icon.
uikit::Button& RoundButton(engine::Engine& e, engine::SceneObject& parent, std::string name,
                           std::string_view icon, engine::Vec2 anchor, engine::Vec2 at,
                           float diameter = 170.f);

// Makes `panel` an animated panel: the stock animation with "appear", and its UIFlow.
void Animate(engine::SceneObject& panel, anim::PanelStyle style = {});

// A card of the popup look, with a localized title on a ribbon and a close button that runs
// `close`. Its body is the returned card; put the contents in it.
engine::SceneObject& Card(engine::Engine& e, engine::SceneObject& panel, std::string_view title,
                          engine::Vec2 size, std::function<void()> close);

}  // namespace content::ui
