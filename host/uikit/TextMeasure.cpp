/*
 * Answers how large a text will be, from an installed measurer or, without one, from rough
 * character widths. The measurer, the text scale and a generation counter are shared by the whole
 * process; changing either of the first two advances the counter, which callers compare to drop
 * cached sizes.
 */
#include "host/uikit/TextMeasure.h"

#include <algorithm>
#include <cstdint>

namespace uikit {
namespace {

TextMeasurer& Current() {
    static TextMeasurer measurer;
    return measurer;
}

unsigned& Generation() {
    static unsigned generation = 1;
    return generation;
}

// Decodes one UTF-8 code point at s[i] and moves i past it (a bad byte counts as one point).
uint32_t NextPoint(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int extra = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : c >= 0xc0 ? 1 : 0;
    // The mask keeps the lead byte's payload: the bytes D0 96 give 0x10, then 0x10 << 6 | 0x16 =
    // 0x416.
    uint32_t cp = c & (0x3f >> extra);
    for (int k = 0; k < extra && i < s.size(); ++k) {
        unsigned char n = static_cast<unsigned char>(s[i]);
        // A byte that does not continue the sequence is left unread, so it is decoded as the next
        // point.
        if ((n & 0xc0) != 0x80) break;
        cp = (cp << 6) | (n & 0x3f);
        ++i;
    }
    return cp;
}

// Widths are fractions of the font size.
float Advance(uint32_t cp) {
    if (cp == ' ') return 0.28f;
    if (cp >= 0x2e80) return 1.f;  // CJK and other full-width scripts
    switch (cp) {
        case 'i':
        case 'l':
        case 'j':
        case 't':
        case 'f':
        case 'I':
        case '.':
        case ',':
        case ':':
        case ';':
        case '!':
        case '\'':
        case '|':
            return 0.3f;
        case 'm':
        case 'w':
        case 'M':
        case 'W':
            return 0.85f;
        default:
            break;
    }
    if (cp >= 'A' && cp <= 'Z') return 0.66f;
    if (cp >= 0x410 && cp <= 0x42f) return 0.68f;  // Cyrillic capitals
    return 0.55f;
}

}  // namespace

TextMeasurer SetTextMeasurer(TextMeasurer measurer) {
    // Moved out before the overwrite, so the caller can put it back later; installing an empty one
    // returns to the estimate.
    TextMeasurer old = std::move(Current());
    Current() = std::move(measurer);
    ++Generation();
    return old;
}

namespace {

float& Scale() {
    static float scale = 1.f;
    return scale;
}

}  // namespace

void SetTextScale(float scale) {
    // Written this way round so that NaN falls back to 1 too, along with zero and negatives.
    if (!(scale > 0.f)) scale = 1.f;
    if (Scale() == scale) return;
    Scale() = scale;
    // Only the factor is stored: measuring uses the query's font size as it is.
    ++Generation();
}

float TextScale() {
    return Scale();
}

unsigned TextMeasurerGeneration() {
    return Generation();
}

engine::Vec2 MeasureText(const TextQuery& q) {
    if (Current()) return Current()(q);
    return EstimateText(q);
}

// Wraps greedily at spaces. At size 10 and wrap width 12, "aa bb" has words of 11, and 11 + 2.8 +
// 11 does not fit, so the result is 11 wide and two lines of 12 high.
engine::Vec2 EstimateText(const TextQuery& q) {
    const float em = q.fontSize;
    const float lineHeight = 1.2f * em;
    if (q.text.empty()) return {0.f, lineHeight};
    float widest = 0.f;
    int lines = 1;
    float line = 0.f;    // width of the current line
    float word = 0.f;    // width of the word being read
    float spaces = 0.f;  // spaces between the line and the word
    const bool wrap = q.wrapWidth > 0.f;
    auto placeWord = [&] {
        // An empty line takes its word whatever the width, so a word that is too long overflows
        // instead of being split.
        if (wrap && line > 0.f && line + spaces + word > q.wrapWidth) {
            widest = std::max(widest, line);
            ++lines;
            // The spaces at the break are dropped.
            line = word;
        } else {
            line += spaces + word;
        }
        word = spaces = 0.f;
    };
    size_t i = 0;
    while (i < q.text.size()) {
        uint32_t cp = NextPoint(q.text, i);
        if (cp == '\n') {
            placeWord();
            widest = std::max(widest, line);
            // Counted at once, so a text ending in a newline has an empty last line.
            ++lines;
            line = 0.f;
        } else if (cp == ' ') {
            if (word > 0.f) placeWord();
            spaces += Advance(cp) * em;
        } else {
            word += Advance(cp) * em;
        }
    }
    placeWord();
    widest = std::max(widest, line);
    return {widest, static_cast<float>(lines) * lineHeight};
}

}  // namespace uikit
