/*
 * Checks which font path ChooseFont settles on and how much it logs on the way. Each case supplies
 * a setting, a system match and the set of paths that count as readable, so the outcome does not
 * depend on the fonts installed. The setting is tried first, then the system match, then the known
 * paths in order.
 */
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <set>

#include "host/text/FontLocator.h"
#include "tests/support/LogLines.h"

namespace {

constexpr std::array<std::string_view, 2> kKnown = {"/fonts/known-a.ttf", "/fonts/known-b.ttf"};

struct FontCase {
    const char* name;
    std::string setting;
    std::string system;
    std::set<std::string> present;
    // Empty when no source is usable.
    std::string expected;
    // A setting that cannot be read costs one line, and so does finding nothing; both together
    // still cost one. An unreadable system match is passed over silently.
    int logLines;
};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const FontCase& c, std::ostream* os) {
    *os << c.name;
}

class Choose : public ::testing::TestWithParam<FontCase> {};

TEST_P(Choose, PicksTheFirstUsableSource) {
    const auto& c = GetParam();
    text::FontSources sources;
    sources.setting = c.setting;
    sources.systemMatch = c.system;
    sources.known = kKnown;
    sources.readable = [&](const std::string& p) { return c.present.count(p) > 0; };
    engine::LogCapture log;
    EXPECT_EQ(text::ChooseFont(sources), c.expected);
    EXPECT_EQ(testsupport::LineCount(log), c.logLines);
    // The line must name the rejected setting. An empty setting is skipped because an empty
    // fragment would match any line.
    if (!c.setting.empty() && c.logLines == 1) {
        EXPECT_EQ(testsupport::LinesWith(log, c.setting), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sources, Choose,
    ::testing::Values(
        FontCase{"SettingWins", "/mine.ttf", "/sys.ttf", {"/mine.ttf", "/sys.ttf"}, "/mine.ttf", 0},
        FontCase{"MissingSettingFallsBack", "/mine.ttf", "/sys.ttf", {"/sys.ttf"}, "/sys.ttf", 1},
        FontCase{"SystemMatch", "", "/sys.ttf", {"/sys.ttf", "/fonts/known-a.ttf"}, "/sys.ttf", 0},
        FontCase{"KnownPathsInOrder", "", "", {"/fonts/known-b.ttf"}, "/fonts/known-b.ttf", 0},
        FontCase{"UnreadableSystemMatch",
                 "",
                 "/gone.ttf",
                 {"/fonts/known-a.ttf"},
                 "/fonts/known-a.ttf",
                 0},
        FontCase{"NothingAnywhere", "", "", {}, "", 1},
        FontCase{"MissingSettingAndNothing", "/mine.ttf", "", {}, "", 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
