/*
 * Checks which folder is chosen for the game's data under different environments. Each case sets
 * or unsets XDG_DATA_HOME and HOME, installs an optional override, asks for the folder and then
 * puts everything back. These settings belong to the whole process, so a case that failed to
 * restore them would affect later tests.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "host/storage/DataFolder.h"

namespace {

// Sets or unsets an environment variable for one scope.
class EnvVar {
  public:
    EnvVar(const char* name, const char* value) : name_(name) {
        // Copied, because the pointer from getenv may become invalid once the variable is changed.
        // An empty optional means it was unset, which differs from set but empty.
        if (const char* old = std::getenv(name)) saved_ = old;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~EnvVar() {
        if (saved_) {
            ::setenv(name_, saved_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

  private:
    // Not copied, so the name must outlive the object; string literals do.
    const char* name_;
    std::optional<std::string> saved_;
};

struct FolderCase {
    const char* name;
    // Here and in home, null unsets the variable, while "" sets it to an empty value.
    const char* xdg;
    const char* home;
    const char* override;
    const char* expected;
};

void PrintTo(const FolderCase& c, std::ostream* os) {
    *os << c.name;
}

class DataFolder : public testing::TestWithParam<FolderCase> {};

TEST_P(DataFolder, FollowsOverrideThenXdgThenHome) {
    const FolderCase& c = GetParam();
    EnvVar xdg("XDG_DATA_HOME", c.xdg);
    EnvVar home("HOME", c.home);
    const auto previous = storage::SetDataFolderOverride(
        c.override ? std::optional<std::filesystem::path>(c.override) : std::nullopt);
    // A failed EXPECT does not leave the test, so the override below is still restored.
    EXPECT_EQ(storage::DataFolder(), std::filesystem::path(c.expected));
    storage::SetDataFolderOverride(previous);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataFolder,
    testing::Values(
        FolderCase{"Xdg", "/x/data", "/home/p", nullptr, "/x/data/leafhop"},
        FolderCase{"HomeWhenNoXdg", nullptr, "/home/p", nullptr, "/home/p/.local/share/leafhop"},
        FolderCase{"RelativeXdgIgnored", "rel/data", "/home/p", nullptr,
                   "/home/p/.local/share/leafhop"},
        FolderCase{"EmptyXdgIgnored", "", "/home/p", nullptr, "/home/p/.local/share/leafhop"},
        FolderCase{"OverrideWins", "/x/data", "/home/p", "/saves/here", "/saves/here"}),
    [](const testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

}  // namespace
