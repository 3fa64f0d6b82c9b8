#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace journeys {

// A journey file: one or more journeys, each a `test "name"` line and the steps under it, one
// a line (`#` starts a comment). The steps and queries are listed in the file's README.
struct Step {
    int line = 0;
    std::string text;                // as written, for messages
    std::vector<std::string> words;  // quotes removed
};

struct Journey {
    std::string name;  // as on its `test` line
    std::string id;    // the name in CamelCase, the test's name
    std::string file;
    int line = 0;
    std::vector<Step> steps;
};

// Reads every journey of `text`; on the first bad line returns false and sets `error` to
// "<file>:<line>: <what is wrong>".
bool ParseJourneys(std::string_view text, const std::string& file, std::vector<Journey>& out,
                   std::string& error);

// "A fresh install opens" -> "AFreshInstallOpens".
std::string IdOf(std::string_view name);

}  // namespace journeys
