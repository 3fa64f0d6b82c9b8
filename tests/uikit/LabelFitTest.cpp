/*
 * Checks the font size a label chooses when its text is too wide for its box. Each case sets a
 * text at size 60 in a box 300 wide and says whether it should shrink and whether it ends at the
 * minimum.
 */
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

}  // namespace
