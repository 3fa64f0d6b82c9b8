/*
 * Feeds byte strings to SanitizeUtf8 and checks both the repaired text and the verdict of
 * IsValidUtf8 on the same input.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/storage/Utf8.h"

struct Utf8Case {
    const char* name;
    std::string input;
    std::string expected;
};

void PrintTo(const Utf8Case& c, std::ostream* os) {
    *os << c.name;
}

class Utf8Sanitize : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Sanitize, ReplacesEachIllFormedSequence) {
    const Utf8Case& c = GetParam();
    EXPECT_EQ(storage::SanitizeUtf8(c.input), c.expected);
    // Input counts as valid exactly when sanitising is expected to leave it unchanged.
    EXPECT_EQ(storage::IsValidUtf8(c.input), c.input == c.expected);
}

// U+FFFD, the replacement character, in UTF-8.
const std::string kBad = "\xEF\xBF\xBD";

// A sequence cut short gives one replacement for all its bytes: F0 9F 90 before "z" becomes one.
// Bytes that cannot form a prefix give one each, so ED A0 80 becomes three.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Sanitize,
    testing::Values(Utf8Case{"Ascii", "skin1", "skin1"},
                    Utf8Case{"TwoThreeFourBytes", "\xC3\xA9\xE6\x97\xA5\xF0\x9F\x90\xB8",
                             "\xC3\xA9\xE6\x97\xA5\xF0\x9F\x90\xB8"},
                    Utf8Case{"LoneContinuation", "a\x80z", "a" + kBad + "z"},
                    Utf8Case{"Overlong", "\xC0\xAF", kBad + kBad},
                    Utf8Case{"EncodedSurrogate", "\xED\xA0\x80", kBad + kBad + kBad},
                    Utf8Case{"BeyondUnicode", "\xF4\x90\x80\x80", kBad + kBad + kBad + kBad},
                    Utf8Case{"TruncatedAtEnd", "ok\xE6\x97", "ok" + kBad},
                    Utf8Case{"TruncatedBeforeAscii", "\xF0\x9F\x90z", kBad + "z"}),
    [](const testing::TestParamInfo<Utf8Case>& info) { return std::string(info.param.name); });
