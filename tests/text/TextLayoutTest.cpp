/*
 * Checks where text::BreakLines cuts a string and which offsets AlignLine and AlignBlock give for
 * a content size inside a box. A fake measurer with fixed character widths takes the place of a
 * font, so the expected breaks can be worked out by hand. BreakCase rows feed one parameterised
 * test that turns the returned spans back into strings; the alignment checks are plain calls.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "host/text/TextLayout.h"

namespace {

// Every character (code point) is 10 units wide.
class Monospace : public text::Measure {
  public:
    float Width(std::string_view run) const override {
        float w = 0;
        for (unsigned char c : run) {
            // UTF-8 continuation bytes look like 10xxxxxx, so a code point adds width on its first
            // byte alone: "\xc3\xa9" is two bytes but measures 10.
            if ((c & 0xc0) != 0x80) w += 10;
        }
        return w;
    }
};

struct BreakCase {
    const char* name;
    std::string text;
    bool wrap;
    float width;
    std::vector<std::string> lines;
};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const BreakCase& c, std::ostream* os) {
    *os << c.name;
}

class Break : public ::testing::TestWithParam<BreakCase> {};

TEST_P(Break, SplitsIntoLines) {
    const auto& c = GetParam();
    std::vector<text::LineSpan> spans;
    Monospace m;
    text::BreakLines(c.text, c.wrap, c.width, m, spans);
    std::vector<std::string> lines;
    for (const auto& s : spans) {
        lines.push_back(c.text.substr(s.begin, s.end - s.begin));
        // The width must be that of the text inside the span. For "aa    bb" the first line
        // reports 20, without the spaces dropped at the wrap.
        EXPECT_FLOAT_EQ(s.width, m.Width(lines.back()));
        // A line of one byte cannot be cut further, so it may stick out of the box: "abc" at width
        // 5 gives three lines of width 10.
        if (c.wrap && c.width > 0 && lines.back().size() > 1) {
            EXPECT_LE(s.width, c.width) << lines.back();
        }
    }
    EXPECT_EQ(lines, c.lines);
}

// A line that fills the box exactly is kept whole: "tap to" measures 60 in a box of 60, while "hop
// over" would need 80 and is split.
INSTANTIATE_TEST_SUITE_P(
    Texts, Break,
    ::testing::Values(
        BreakCase{"Empty", "", true, 100, {""}},
        BreakCase{"FitsOnOneLine", "best 42", true, 100, {"best 42"}},
        BreakCase{"NoWrapIgnoresWidth", "a very long line", false, 30, {"a very long line"}},
        BreakCase{"HardBreaks", "one\ntwo\n\nfour", false, 0, {"one", "two", "", "four"}},
        BreakCase{"WrapsBetweenWords", "tap to hop over", true, 60, {"tap to", "hop", "over"}},
        BreakCase{"DropsSpacesAtTheWrap", "aa    bb", true, 30, {"aa", "bb"}},
        BreakCase{"SplitsAWordTooLong", "abcdefgh ij", true, 30, {"abc", "def", "gh", "ij"}},
        BreakCase{"KeepsCodePointsWhole",
                  "\xc3\xa9\xc3\xa9\xc3\xa9",
                  true,
                  20,
                  {"\xc3\xa9\xc3\xa9", "\xc3\xa9"}},
        BreakCase{"WrapAndBreaks", "ab cd\nef", true, 30, {"ab", "cd", "ef"}},
        BreakCase{"ZeroWidthDoesNotWrap", "ab cd", true, 0, {"ab cd"}},
        BreakCase{"OneCharWiderThanBox", "abc", true, 5, {"a", "b", "c"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Align, PlacesLinesAndBlocksInTheBox) {
    using render::HAlign;
    using render::VAlign;
    EXPECT_FLOAT_EQ(text::AlignLine(HAlign::Left, 100, 40), 0);
    // The free space is 100 - 40 = 60; centring puts half of it before the line, right alignment
    // all of it.
    EXPECT_FLOAT_EQ(text::AlignLine(HAlign::Center, 100, 40), 30);
    EXPECT_FLOAT_EQ(text::AlignLine(HAlign::Right, 100, 40), 60);
    // A zero-width box hangs the text off the anchor point.
    EXPECT_FLOAT_EQ(text::AlignLine(HAlign::Center, 0, 40), -20);
    EXPECT_FLOAT_EQ(text::AlignLine(HAlign::Right, 0, 40), -40);
    EXPECT_FLOAT_EQ(text::AlignBlock(VAlign::Top, 50, 20), 0);
    EXPECT_FLOAT_EQ(text::AlignBlock(VAlign::Middle, 50, 20), 15);
    EXPECT_FLOAT_EQ(text::AlignBlock(VAlign::Bottom, 50, 20), 30);
}

}  // namespace
