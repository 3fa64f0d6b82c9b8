#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "host/uikit/Label.h"
#include "host/uikit/TextMeasure.h"
#include "tests/uikit/UiFixture.h"

namespace {

// The last field matters only for rows that shrink, so the others leave it out and get false.
struct FitCase {
    const char* name;
    std::string text;
    float minFontSize;
    bool wrap;
    bool shrinks;
    bool atMinimum = false;
};
void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name;
}

class LabelFit : public ::testing::TestWithParam<FitCase> {};

// A longer word in another language: the label is drawn smaller to fit its width, never below
// its minimum, and only when asked.
TEST_P(LabelFit, ShrinksOnlyATooWideLineDownToItsMinimum) {
    const FitCase& c = GetParam();
    uitest::UiScene ui;
    auto& label = ui.Box("Title", ui.root, 0, 0, 300, 80).AddComponent<uikit::Label>(c.text);
    label.fontSize = 60.f;
    label.minFontSize = c.minFontSize;
    label.wrap = c.wrap;
    const float fitted = label.FittedFontSize();
    if (!c.shrinks) {
        EXPECT_FLOAT_EQ(fitted, 60.f);
        return;
    }
    EXPECT_LT(fitted, 60.f);
    EXPECT_GE(fitted, c.minFontSize);
    // A wrap width of 0 measures the text as one line, at the size the label chose.
    const float width = uikit::MeasureText({c.text, "", fitted, 0.f}).x;
    // At the minimum the line may still be wider than the box, so only the size is checked there.
    if (c.atMinimum)
        EXPECT_FLOAT_EQ(fitted, c.minFontSize);
    else
        EXPECT_LE(width, 300.f);
    EXPECT_FLOAT_EQ(label.FittedFontSize(), fitted) << "the same answer while nothing changes";
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LabelFit,
    ::testing::Values(FitCase{"FitsAsItIs", "Play", 30.f, false, false},
                      FitCase{"NoMinimumNoShrink", "Alle Aufgaben erledigt!", 0.f, false, false},
                      FitCase{"TooWideShrinks", "Alle Aufgaben erledigt!", 20.f, false, true},
                      FitCase{"StopsAtTheMinimum", "Все задания выполнены, все до одного!", 40.f,
                              false, true, true},
                      FitCase{"WrappedTextWraps", "Alle Aufgaben erledigt!", 20.f, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct LargerCase {
    const char* name;
    std::string text;
    float minFontSize;
    bool wrap;
    float least;  // the fitted size is at least this
    float most;   // and at most this
};
void PrintTo(const LargerCase& c, std::ostream* os) {
    *os << c.name;
}

class LargerText : public ::testing::TestWithParam<LargerCase> {
  protected:
    void TearDown() override { uikit::SetTextScale(1.f); }
};

// At 150 % a 40-unit label in a 300 x 80 box: a short text grows all the way; a longer one
// gives back what its box lacks in width or (wrapped) in height, but never goes below what it
// may be at the normal size, and whatever it ends at fits.
TEST_P(LargerText, GrowsAsFarAsItsBoxAllowsAndNeverBelowNormal) {
    const LargerCase& c = GetParam();
    uitest::UiScene ui;
    auto& label = ui.Box("Title", ui.root, 0, 0, 300, 80).AddComponent<uikit::Label>(c.text);
    label.fontSize = 40.f;
    label.minFontSize = c.minFontSize;
    label.wrap = c.wrap;
    const float normal = label.FittedFontSize();
    uikit::SetTextScale(1.5f);
    const float fitted = label.FittedFontSize();
    EXPECT_GE(fitted, c.least);
    EXPECT_LE(fitted, c.most);
    EXPECT_GE(fitted, normal - 0.01f) << "never smaller than at the normal size";
    const engine::Vec2 need = uikit::MeasureText({c.text, "", fitted, c.wrap ? 300.f : 0.f});
    if (fitted > c.least + 0.01f) {
        EXPECT_LE(need.x, 300.f);
        EXPECT_LE(need.y - 0.2f * fitted, 80.f);
    }
    EXPECT_GT(label.PreferredWidth(), 0.f);
    uikit::SetTextScale(1.f);
    EXPECT_FLOAT_EQ(label.FittedFontSize(), normal) << "back at the normal size at once";
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LargerText,
    ::testing::Values(
        LargerCase{"ShortGrowsFully", "Play", 0.f, false, 60.f, 60.f},
        LargerCase{"LongGivesBackWidth", "Aufgaben erledigt", 30.f, false, 30.f, 59.f},
        LargerCase{"NoMinimumStopsAtNormal", "Alle Aufgaben erledigt!", 0.f, false, 40.f, 40.f},
        LargerCase{"WrappedGivesBackHeight", "Alle Aufgaben sind erledigt", 0.f, true, 40.f, 59.f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
