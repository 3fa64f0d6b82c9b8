/*
 * Checks how a DrawList orders, stores and resets its items. The parameterized cases submit
 * sprites, shapes, labels and particle batches with chosen layering, then translate Ordered() back
 * into submission indices. The plain tests cover adding after a sort, stamping depth onto recent
 * items, reusing a label after Clear and splitting particles into batches.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "host/render/DrawList.h"

namespace {

using render::DrawList;
using render::ItemKind;
using render::Space;

// The cases fill this by position, so the member order matters; a row without a depth gets 0.
struct Placed {
    ItemKind kind;
    Space space;
    int layer;
    int order;
    float depth = 0;  // the world y the item stands at
};

// Every kind is stored in its own array, and the layering is set through the reference the add
// call returns. A batch begun here gets no particles but still appears in Ordered().
void Add(DrawList& list, const Placed& p) {
    render::Layering l{p.space, p.layer, p.order, p.depth};
    switch (p.kind) {
        case ItemKind::Sprite:
            list.AddSprite().layering = l;
            break;
        case ItemKind::Shape:
            list.AddShape().layering = l;
            break;
        case ItemKind::Label:
            list.AddLabel().layering = l;
            break;
        case ItemKind::Particles:
            list.BeginParticles().layering = l;
            break;
    }
}

struct OrderCase {
    const char* name;
    std::vector<Placed> submitted;
    std::vector<int> expected;  // submission indices in drawing order
};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.name;
}

class DrawOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(DrawOrder, SortsByLayerThenDepthThenOrderThenSubmission) {
    DrawList list;
    for (const Placed& p : GetParam().submitted) Add(list, p);

    // Map each drawn entry back to its submission index through (kind, index).
    std::vector<int> drawn;
    for (const auto& e : list.Ordered()) {
        // An entry knows only its kind and its index within that kind, so this counts earlier
        // submissions of the same kind, afresh for each entry. In MixedKinds, sprite 1 passes
        // submission 1 (count 0) and matches submission 4 (count 1). The array relies on the four
        // kinds being numbered 0 to 3.
        int seen[4] = {0, 0, 0, 0};
        for (int i = 0; i < static_cast<int>(GetParam().submitted.size()); ++i) {
            const ItemKind k = GetParam().submitted[static_cast<std::size_t>(i)].kind;
            if (k == e.kind && seen[static_cast<int>(k)]++ == static_cast<int>(e.index)) {
                drawn.push_back(i);
                break;
            }
        }
    }
    EXPECT_EQ(drawn, GetParam().expected);
}

// Short names let each row below read as kind, space, layer, order and, where it matters, depth.
constexpr auto S = ItemKind::Sprite;
constexpr auto H = ItemKind::Shape;
constexpr auto L = ItemKind::Label;
constexpr auto P = ItemKind::Particles;
constexpr auto W = Space::World;
constexpr auto U = Space::Screen;

// MixedKinds, traced: world layer 0 gives the shape with order 0, then the sprite with order 1;
// layer 2 holds the batch and a sprite that tie and keep submission order; the screen label comes
// last. That makes 2, 1, 0, 4, 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawOrder,
    ::testing::Values(
        OrderCase{"TiesKeepSubmission", {{S, W, 0, 0}, {L, W, 0, 0}, {H, W, 0, 0}}, {0, 1, 2}},
        OrderCase{"OrderWithinLayer", {{S, W, 0, 5}, {S, W, 0, -1}, {S, W, 0, 2}}, {1, 2, 0}},
        OrderCase{"LayerBeatsOrder", {{S, W, 1, -100}, {S, W, 0, 100}}, {1, 0}},
        OrderCase{"ScreenOverWorld", {{L, U, -5, 0}, {S, W, 9, 9}}, {1, 0}},
        OrderCase{"MixedKinds",
                  {{P, W, 2, 0}, {S, W, 0, 1}, {H, W, 0, 0}, {L, U, 0, 0}, {S, W, 2, 0}},
                  {2, 1, 0, 4, 3}},
        // Within a layer the item lower on the screen is in front, whatever its order.
        OrderCase{"LowerOnScreenInFront", {{S, W, 0, 0, -1.f}, {S, W, 0, 9, 2.f}}, {1, 0}},
        OrderCase{"EqualDepthKeepsOrderThenSubmission",
                  {{S, W, 0, 3, 1.f}, {H, W, 0, 1, 1.f}, {S, W, 0, 1, 1.f}},
                  {1, 2, 0}},
        OrderCase{"LayerBeatsDepth", {{S, W, 1, 0, 5.f}, {S, W, 0, 0, -5.f}}, {1, 0}},
        OrderCase{"DepthSortsManyItems",
                  {{S, W, 0, 0, 0.f},
                   {S, W, 0, 0, 3.f},
                   {P, W, 0, 0, -2.f},
                   {S, W, 0, 0, 1.5f},
                   {L, W, 0, 0, 3.f}},
                  {1, 4, 3, 0, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DrawList, AddingAfterSortingKeepsSubmissionTies) {
    DrawList list;
    list.AddSprite().sprite = 1;
    list.AddSprite().sprite = 2;
    // Sorting before the third sprite is the point: the later add must bring the list up to date
    // without disturbing the earlier ties.
    ASSERT_EQ(list.Ordered().size(), 2u);
    list.AddSprite().sprite = 3;
    std::vector<render::SpriteId> ids;
    for (const auto& e : list.Ordered()) ids.push_back(list.Sprites()[e.index].sprite);
    EXPECT_EQ(ids, (std::vector<render::SpriteId>{1, 2, 3}));
}

TEST(DrawList, StampedDepthReachesOnlyTheItemsAddedSinceTheMark) {
    DrawList list;
    list.AddSprite().layering.depth = 7.f;
    // The mark counts items of all kinds together, so one stamp reaches both the sprite and the
    // shape added after it.
    const std::size_t mark = list.Size();
    list.AddSprite();
    list.AddShape();
    list.StampDepth(mark, -2.5f);
    EXPECT_FLOAT_EQ(list.Sprites()[0].layering.depth, 7.f);
    EXPECT_FLOAT_EQ(list.Sprites()[1].layering.depth, -2.5f);
    EXPECT_FLOAT_EQ(list.Shapes()[0].layering.depth, -2.5f);
}

TEST(DrawList, ReusedLabelSlotStartsFresh) {
    DrawList list;
    auto& first = list.AddLabel();
    // Each value set here differs from the default, so anything surviving Clear would show. A
    // field added to labels needs the same reset when its slot is reused.
    first.text = "a long label text that does not fit the small buffer";
    first.align = render::HAlign::Left;
    first.wrap = true;
    first.layering.order = 7;
    list.Clear();
    EXPECT_TRUE(list.Empty());
    EXPECT_TRUE(list.Labels().empty());

    const auto& again = list.AddLabel();
    EXPECT_EQ(again.text, "");
    EXPECT_EQ(again.align, render::HAlign::Center);
    EXPECT_FALSE(again.wrap);
    EXPECT_EQ(again.layering.order, 0);
    EXPECT_EQ(list.FindLabel("a long label text that does not fit the small buffer"), nullptr);
}

TEST(DrawList, ParticlesGoToTheirBatch) {
    DrawList list;
    list.BeginParticles();
    list.AddParticle().size = 1;
    list.AddParticle().size = 2;
    render::Particle extra[3];
    // Adding an array opens a batch of its own instead of extending the current one. Batches are
    // ranges in one shared particle array: 0 to 1, then 2 to 4.
    list.AddParticles(extra);
    ASSERT_EQ(list.Batches().size(), 2u);
    EXPECT_EQ(list.Batches()[0].first, 0u);
    EXPECT_EQ(list.Batches()[0].count, 2u);
    EXPECT_EQ(list.Batches()[1].first, 2u);
    EXPECT_EQ(list.Batches()[1].count, 3u);
    EXPECT_EQ(list.Particles().size(), 5u);
}

}  // namespace
