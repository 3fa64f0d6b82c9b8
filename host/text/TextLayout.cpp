/*
 * Cuts UTF-8 text into lines and places them in a box. BreakLines splits at each newline, then
 * records the piece whole or hands it to Breaker::Paragraph, which fills lines greedily word by
 * word and calls SplitWord when the word opening a line is too wide. The spans hold byte offsets,
 * so they mean something only beside the same text. Widths come from the caller's Measure, so
 * maxWidth must be in its units.
 */
#include "host/text/TextLayout.h"

namespace text {
namespace {

bool IsContinuation(unsigned char c) {
    return (c & 0xc0) == 0x80;
}

std::size_t NextCodePoint(std::string_view s, std::size_t i) {
    // Steps before testing, so from the end of a range it lands beyond it; SplitWord's n <= e test
    // relies on that to stop.
    ++i;
    while (i < s.size() && IsContinuation(static_cast<unsigned char>(s[i]))) ++i;
    return i;
}

class Breaker {
  public:
    Breaker(std::string_view t, float w, const Measure& m, std::vector<LineSpan>& o)
        : text(t), maxWidth(w), measure(m), out(o) {}

    void Emit(std::size_t b, std::size_t e) {
        while (e > b && text[e - 1] == ' ') --e;
        out.push_back({static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(e),
                       measure.Width(text.substr(b, e - b))});
    }

    // Splits one over-long word [b, e) into lines, returning where the last, fitting part begins.
    std::size_t SplitWord(std::size_t b, std::size_t e) {
        // With characters 10 wide and maxWidth 25, "abcde" emits "ab" and "cd" and returns the
        // offset of "e", which the caller keeps as an open line.
        while (measure.Width(text.substr(b, e - b)) > maxWidth) {
            std::size_t cut = NextCodePoint(text, b);  // at least one character per line
            for (std::size_t n = NextCodePoint(text, cut); n <= e; n = NextCodePoint(text, n)) {
                if (measure.Width(text.substr(b, n - b)) > maxWidth) break;
                cut = n;
                if (n == e) break;
            }
            // A single character wider than the box stays whole and overflows; cutting at e would
            // leave an empty rest.
            if (cut >= e) break;
            Emit(b, cut);
            b = cut;
        }
        return b;
    }

    void Paragraph(std::size_t b, std::size_t e) {
        std::size_t lineStart = b;
        std::size_t lineEnd = b;  // end of the last word on the line
        std::size_t i = b;
        bool lineHasWord = false;
        while (i < e) {
            std::size_t wordStart = i;
            while (wordStart < e && text[wordStart] == ' ') ++wordStart;
            if (wordStart == e) break;
            std::size_t wordEnd = wordStart;
            while (wordEnd < e && text[wordEnd] != ' ') ++wordEnd;

            if (!lineHasWord) {
                // The first line keeps the paragraph's leading spaces.
                lineStart = SplitWord(lineStart, wordEnd);
                lineEnd = wordEnd;
                lineHasWord = true;
            } else if (measure.Width(text.substr(lineStart, wordEnd - lineStart)) <= maxWidth) {
                lineEnd = wordEnd;
            } else {
                // With characters 1 wide and maxWidth 5, "aa bb cc" measures 8 at "cc", so [0, 5)
                // is emitted and the next line starts at 6, past the space.
                Emit(lineStart, lineEnd);
                lineStart = SplitWord(wordStart, wordEnd);
                lineEnd = wordEnd;
            }
            i = wordEnd;
        }
        // A paragraph without words is trimmed to an empty span, which keeps blank lines in the
        // output.
        Emit(lineStart, lineHasWord ? lineEnd : e);
    }

  private:
    std::string_view text;
    float maxWidth;
    const Measure& measure;
    std::vector<LineSpan>& out;
};

}  // namespace

void BreakLines(std::string_view text, bool wrap, float maxWidth, const Measure& measure,
                std::vector<LineSpan>& out) {
    out.clear();
    Breaker breaker(text, maxWidth, measure, out);
    std::size_t b = 0;
    while (true) {
        std::size_t e = text.find('\n', b);
        if (e == std::string_view::npos) e = text.size();
        if (wrap && maxWidth > 0) {
            breaker.Paragraph(b, e);
        } else {
            // Trailing spaces stay in the span and its width here, unlike in Emit.
            out.push_back({static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(e),
                           measure.Width(text.substr(b, e - b))});
        }
        // A text ending in a newline goes round once more with b at its size, giving a final empty
        // line.
        if (e == text.size()) break;
        b = e + 1;
    }
}

float AlignLine(render::HAlign align, float boxWidth, float lineWidth) {
    switch (align) {
        case render::HAlign::Left:
            return 0;
        case render::HAlign::Center:
            // Negative when the line is wider than the box: 100 and 120 give -10, an equal
            // overhang on both sides.
            return (boxWidth - lineWidth) * 0.5f;
        case render::HAlign::Right:
            break;
    }
    return boxWidth - lineWidth;
}

float AlignBlock(render::VAlign align, float boxHeight, float blockHeight) {
    switch (align) {
        case render::VAlign::Top:
            return 0;
        case render::VAlign::Middle:
            return (boxHeight - blockHeight) * 0.5f;
        case render::VAlign::Bottom:
            break;
    }
    return boxHeight - blockHeight;
}

}  // namespace text
