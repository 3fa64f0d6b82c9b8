/*
 * Scans SVG text in one forward pass, building no tree, and stops at the first number that is not
 * finite or is too large. SvgProblem walks the markup and hands each attribute value that can hold
 * numbers to ValueProblem, or to StyleProblem when it is style text; StyleProblem cuts that into
 * declarations and passes their values on to ValueProblem. An empty string means "no problem" at
 * each level, so a message found deep down travels up unchanged. The document's sides are compared
 * last, once the text has passed.
 */
#include "host/render/SvgCheck.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

namespace render {
namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\n' || c == '\t' || c == '\r';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsNameChar(char c) {
    return IsLetter(c) || IsDigit(c) || c == '_' || c == '-' || c == '.' || c == ':';
}

// Setting bit 0x20 turns an ASCII capital into its small letter, so "NaN" matches "nan". The
// callers pass runs of letters; for other characters the trick can pair unlike ones, such as '@'
// and '`'.
bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if ((a[i] | 0x20) != (b[i] | 0x20)) return false;
    return true;
}

// Attributes whose values are names or addresses, never numbers.
bool HoldsNames(std::string_view attribute) {
    return attribute == "id" || attribute == "class" || attribute == "font-family" ||
           attribute.starts_with("xmlns") || attribute.ends_with("href");
}

// Quotes at most 24 characters of the token, so a number thousands of digits long still makes a
// short message.
std::string Holds(std::string_view attribute, std::string_view token, const char* why) {
    std::string shown(token.substr(0, 24));
    if (token.size() > 24) shown += "...";
    return "\"" + std::string(attribute) + "\" holds " + shown + ", " + why;
}

// The first number of `value` that is not finite or is out of range, as a problem; else empty.
std::string ValueProblem(std::string_view value, std::string_view attribute) {
    const std::size_t n = value.size();
    std::size_t i = 0;
    while (i < n) {
        const char c = value[i];
        // A sign directly before the token serves the message alone: "-2e5" is quoted with its
        // minus, while the limit is tested on the size of the number.
        const std::size_t signAt =
            i > 0 && (value[i - 1] == '-' || value[i - 1] == '+') ? i - 1 : i;
        if (c == '#') {  // a colour or a reference: hex digits, not a number
            ++i;
            while (i < n && IsNameChar(value[i])) ++i;
        } else if (IsLetter(c)) {
            const std::size_t start = i;
            while (i < n && IsLetter(value[i])) ++i;
            const std::string_view word = value.substr(start, i - start);
            // An address inside url(...) may contain digits that are not numbers, so the scan
            // jumps past the closing bracket. Other words, such as "translate", are stepped over
            // and the numbers after them are still read.
            if (SameLetters(word, "url") && i < n && value[i] == '(') {
                const std::size_t close = value.find(')', i);
                i = close == std::string_view::npos ? n : close + 1;
            } else if (SameLetters(word, "nan") || SameLetters(word, "inf") ||
                       SameLetters(word, "infinity")) {
                return Holds(attribute, value.substr(signAt, i - signAt), "which is no number");
            }
        } else if (IsDigit(c) || (c == '.' && i + 1 < n && IsDigit(value[i + 1]))) {
            const std::size_t start = i;
            while (i < n && IsDigit(value[i])) ++i;
            // One point at most belongs to a number, so "1.5.5", which path data may contain, is
            // read as 1.5 and then .5.
            if (i < n && value[i] == '.') {
                ++i;
                while (i < n && IsDigit(value[i])) ++i;
            }
            // The 'e' counts as an exponent when a digit follows it, with or without a sign
            // between. "1e3" is therefore 1000, while "2em" gives 2 and leaves "em" to be read as
            // a word.
            if (i < n && (value[i] == 'e' || value[i] == 'E')) {
                std::size_t e = i + 1;
                if (e < n && (value[e] == '+' || value[e] == '-')) ++e;
                if (e < n && IsDigit(value[e])) {
                    i = e;
                    while (i < n && IsDigit(value[i])) ++i;
                }
            }
            double number = 0;
            const auto [end, ec] = std::from_chars(value.data() + start, value.data() + i, number);
            (void)end;
            // A number too big for a double, such as 1e400, comes back as an error in `ec` and not
            // as a value. The limit itself is allowed: 1e5 passes and 100001 does not.
            if (ec != std::errc() || !(std::fabs(number) <= kMaxSvgNumber))
                return Holds(attribute, value.substr(signAt, i - signAt),
                             "more than a picture may use");
        } else {
            ++i;
        }
    }
    return {};
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// The same for style declarations ("a: b; c: d"), or a style sheet's rules: selectors and
// font names are names.
std::string StyleProblem(std::string_view style) {
    std::size_t i = 0;
    while (i < style.size()) {
        // Cutting at all three marks lets one loop read both a style attribute and a whole sheet.
        // From "a{b:1e9}" it takes "a" as a selector, then "b:1e9" as a declaration, whose value
        // is reported.
        std::size_t end = style.find_first_of(";{}", i);
        if (end == std::string_view::npos) end = style.size();
        const std::string_view declaration = style.substr(i, end - i);
        // A piece that ends at '{' is a selector, where a colon introduces something like
        // "a:hover" and no value.
        const bool selector = end < style.size() && style[end] == '{';
        i = end + 1;
        const std::size_t colon = declaration.find(':');
        if (selector || colon == std::string_view::npos) continue;
        if (Trimmed(declaration.substr(0, colon)) == "font-family") continue;
        std::string problem = ValueProblem(declaration.substr(colon + 1), "style");
        if (!problem.empty()) return problem;
    }
    return {};
}

// %g leaves out trailing zeros, so the limit appears as "8192" and not "8192.000000".
std::string Units(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

}  // namespace

std::string SvgProblem(std::string_view svg, Vec2 size) {
    const std::size_t n = svg.size();
    std::size_t i = 0;
    bool inStyle = false;  // inside a <style> element, whose text is style too
    while (i < n) {
        const std::size_t open = svg.find('<', i);
        const std::size_t textEnd = open == std::string_view::npos ? n : open;
        // Text between tags matters inside a style element alone. It is checked before the test
        // for a missing '<', so a sheet that runs to the end of the document is read too.
        if (inStyle) {
            std::string problem = StyleProblem(svg.substr(i, textEnd - i));
            if (!problem.empty()) return problem;
        }
        if (open == std::string_view::npos) break;
        i = open;
        const std::string_view rest = svg.substr(i);
        if (rest.starts_with("<!--")) {
            const std::size_t end = svg.find("-->", i + 4);
            i = end == std::string_view::npos ? n : end + 3;
            continue;
        }
        // Comments and CDATA have to be recognised before the general "<!" case below, which
        // matches both and would end them at the first '>'. A sheet may well contain that
        // character, as in "g > path".
        if (rest.starts_with("<![CDATA[")) {
            const std::size_t from = i + 9;
            const std::size_t end = svg.find("]]>", from);
            const std::size_t to = end == std::string_view::npos ? n : end;
            if (inStyle) {
                std::string problem = StyleProblem(svg.substr(from, to - from));
                if (!problem.empty()) return problem;
            }
            i = end == std::string_view::npos ? n : end + 3;
            continue;
        }
        if (rest.starts_with("<?") || rest.starts_with("<!")) {
            const std::size_t end = svg.find('>', i);
            i = end == std::string_view::npos ? n : end + 1;
            continue;
        }
        ++i;
        const bool closing = i < n && svg[i] == '/';
        if (closing) ++i;
        const std::size_t nameStart = i;
        while (i < n && !IsSpace(svg[i]) && svg[i] != '>' && svg[i] != '/') ++i;
        const std::string_view element = svg.substr(nameStart, i - nameStart);
        // Stays true when a '/' is the last character before the '>', so "<style/>" does not make
        // the text after it count as style.
        bool selfClosing = false;
        while (i < n && svg[i] != '>') {
            if (IsSpace(svg[i]) || svg[i] == '/') {
                selfClosing = svg[i] == '/';
                ++i;
                continue;
            }
            selfClosing = false;
            const std::size_t attrStart = i;
            while (i < n && !IsSpace(svg[i]) && svg[i] != '=' && svg[i] != '>' && svg[i] != '/')
                ++i;
            const std::string_view attribute = svg.substr(attrStart, i - attrStart);
            while (i < n && IsSpace(svg[i])) ++i;
            // An attribute without '=' has no value to check. A stray '=' with no name before it
            // gives an empty name and is consumed just below, so the loop moves on in either case.
            if (i >= n || svg[i] != '=') continue;
            ++i;
            while (i < n && IsSpace(svg[i])) ++i;
            if (i >= n) break;
            std::size_t from = i, to = i;
            // A quoted value ends at the same kind of quote that opened it, so it may contain '>',
            // '/' or the other quote without ending the tag.
            if (svg[i] == '"' || svg[i] == '\'') {
                from = i + 1;
                to = svg.find(svg[i], from);
                if (to == std::string_view::npos) to = n;
                i = to < n ? to + 1 : n;
            } else {
                while (i < n && !IsSpace(svg[i]) && svg[i] != '>') ++i;
                to = i;
            }
            if (HoldsNames(attribute)) continue;
            const std::string_view value = svg.substr(from, to - from);
            std::string problem =
                attribute == "style" ? StyleProblem(value) : ValueProblem(value, attribute);
            if (!problem.empty()) return problem;
        }
        if (i < n) ++i;  // the '>'
        // Set by an opening style tag and cleared by the next tag of any kind, "</style>"
        // included. Comments and CDATA sections skip this line, so style text continues after
        // them.
        inStyle = !closing && !selfClosing && element == "style";
    }
    // Written as "not within the limit" so that a NaN side is refused too: comparisons with NaN
    // are false, and a plain "greater than" would let it through.
    if (!(size.x <= kMaxSvgSide && size.y <= kMaxSvgSide))
        return "it is " + Units(size.x) + " x " + Units(size.y) + " units, more than " +
               Units(kMaxSvgSide) + " a side";
    return {};
}

}  // namespace render
