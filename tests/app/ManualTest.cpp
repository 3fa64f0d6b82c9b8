/*
 * Checks that the documentation keeps up with the program. The long options come from the help
 * text itself, so a new one fails the test until both the manual and the README name it. Save
 * commands, short options and manual sections are fixed lists in the test and have to be extended
 * by hand.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "host/platform/CommandLine.h"

namespace {

// A file that cannot be opened gives an empty string, which the test's ASSERT_FALSE checks turn
// into a failure.
std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every long option --help names, as the text writes it.
std::set<std::string> OptionsInHelp() {
    const std::string help = platform::UsageText();
    std::set<std::string> names;
    // Needs a letter after the two dashes, so a bare "--" is no option; "--data-dir=X" would give
    // "--data-dir".
    const std::regex option("--[a-z][a-z-]*");
    for (auto it = std::sregex_iterator(help.begin(), help.end(), option);
         it != std::sregex_iterator(); ++it)
        names.insert(it->str());
    return names;
}

}  // namespace

// The manual and the README tell of every option and save command the program takes, and the
// manual has the sections a player looks things up in.
TEST(Manual, TellsOfEveryOptionAndCommand) {
    const std::string manual = Read(std::string(LEAFHOP_SOURCE_ROOT) + "/packaging/leafhop.6.in");
    const std::string readme = Read(std::string(LEAFHOP_SOURCE_ROOT) + "/README.md");
    ASSERT_FALSE(manual.empty());
    ASSERT_FALSE(readme.empty());
    const std::set<std::string> options = OptionsInHelp();
    // Keeps the loop below from passing on nothing, should the pattern stop matching the help
    // text.
    ASSERT_GT(options.size(), 20u);
    for (const std::string& name : options) {
        // roff writes each '-' as "\-".
        std::string roff;
        // "--data-dir" becomes "\-\-data\-dir".
        for (char c : name) roff += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(manual.find(roff), std::string::npos) << name << " is not in the manual";
        EXPECT_NE(readme.find(name), std::string::npos) << name << " is not in the README";
    }
    for (const char* shortForm : {"\\-V", "\\-h"})
        EXPECT_NE(manual.find(shortForm), std::string::npos) << shortForm;
    for (const char* command : {"show", "list", "import", "restore"}) {
        EXPECT_NE(manual.find(std::string("save ") + command), std::string::npos) << command;
        EXPECT_NE(readme.find(std::string("leafhop save ") + command), std::string::npos)
            << command;
    }
    for (const char* section : {".SH OPTIONS", ".SH ENVIRONMENT", ".SH FILES", ".SH SEE ALSO",
                                "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "LEAFHOP_FONT",
                                "analytics.jsonl", "leafhop.log", "playerData", "data.fr"})
        EXPECT_NE(manual.find(section), std::string::npos) << section;
}
