/*
 * Turns the text of a journey file into journeys made of steps, and stops at a line it cannot make
 * sense of before anything is played. ParseJourneys cuts the text into lines, has Words split each
 * one, then opens a new journey at a `test` line or adds a step to the latest journey. The number
 * of words is checked against the kShapes table and conditions go through CheckCondition, so the
 * code that plays a step can index its words without checking again.
 */
#include "tests/journeys/Journey.h"

#include <cctype>
#include <sstream>

namespace journeys {
namespace {

// Splits a line into words; "a quoted text" is one word. A `#` outside quotes ends the line.
bool Words(const std::string& line, std::vector<std::string>& out, std::string& error) {
    out.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        if (std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        // Quotes and `#` have a meaning only where a word begins: `a#b` is one word, and `a"b c"`
        // gives `a"b` and `c"`.
        if (line[i] == '#') break;
        if (line[i] == '"') {
            const std::size_t end = line.find('"', i + 1);
            if (end == std::string::npos) {
                error = "a quote is not closed";
                return false;
            }
            // The quotes are dropped here, so a quoted `and` later reads like a bare one, and `""`
            // is an empty word that still counts as an argument.
            out.push_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        std::size_t end = i;
        while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end]))) ++end;
        out.push_back(line.substr(i, end - i));
        i = end;
    }
    return true;
}

struct Shape {
    std::string_view step;
    // Both limits leave out the step's own name.
    int minArgs;
    int maxArgs;  // -1: any
    std::string_view usage;
};
// A row added here needs a branch in JourneyTest::Do as well: its chain has no final else, so a
// step without one would do nothing and pass.
constexpr Shape kShapes[] = {
    {"start", 0, 0, "start"},
    {"restart", 0, 0, "restart"},
    {"returning-player", 0, 0, "returning-player"},
    {"close-offers", 0, 0, "close-offers"},
    {"seed", 1, 1, "seed <number>"},
    {"frames", 1, 1, "frames <count>"},
    {"press", 1, 1, "press <key>[+<key>...]"},
    {"swipe", 1, 1, "swipe up|down|left|right"},
    {"tap", 1, 1, "tap <panel>/<child>/..."},
    {"sent-away", 0, 0, "sent-away"},
    {"die", 0, 0, "die"},
    {"clear-hazards", 0, 0, "clear-hazards"},
    {"safe-hop", 0, 0, "safe-hop"},
    {"place", 3, 3, "place <template> <dx> <dy>"},
    {"pause", 0, 0, "pause"},
    {"set", 2, 2, "set <field> <value>"},
    {"save", 0, 0, "save"},
    {"load-scene", 1, 1, "load-scene <name>"},
    {"request-scene", 1, 1, "request-scene <name>"},
    {"wait-scene", 1, 3, "wait-scene <name> [within <frames>]"},
    {"until", 5, -1, "until <query> <op> <value> [and ...] within <frames>"},
    {"expect", 3, -1, "expect <query> <op> <value> [and ...]"},
    {"let", 3, -1, "let <name> = <query>"},
};

// Holds in the runner searches for the same six operators; the two lists must change together.
bool IsOp(std::string_view w) {
    return w == "==" || w == "!=" || w == "<" || w == ">" || w == "<=" || w == ">=";
}

// `<query> <op> <value> [and ...]`: each clause has one operator with words on both sides.
bool CheckCondition(const std::vector<std::string>& w, std::size_t from, std::size_t to) {
    // In `score == 1 and scene == Game` the `and` finds one word on each side, and the counts
    // start again for the second clause. A trailing `and` leaves them at zero, so it is refused at
    // the end.
    int before = 0, after = 0;
    bool sawOp = false;
    for (std::size_t i = from; i < to; ++i) {
        if (w[i] == "and") {
            if (!sawOp || before == 0 || after == 0) return false;
            before = after = 0;
            sawOp = false;
        } else if (IsOp(w[i])) {
            if (sawOp) return false;
            sawOp = true;
        } else {
            (sawOp ? after : before) += 1;
        }
    }
    return sawOp && before > 0 && after > 0;
}

}  // namespace

// Letters inside a word keep their case: "open HUD" gives OpenHUD. A name without a letter or
// digit gives an empty id, which ParseJourneys refuses.
std::string IdOf(std::string_view name) {
    std::string id;
    bool up = true;
    for (char c : name) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            id += up ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            up = false;
        } else {
            up = true;
        }
    }
    return id;
}

bool ParseJourneys(std::string_view text, const std::string& file, std::vector<Journey>& out,
                   std::string& error) {
    std::istringstream in{std::string(text)};
    std::string line;
    int lineNo = 0;
    // Reads lineNo by reference, so the message carries the line reached when it is called.
    auto fail = [&](const std::string& what) {
        error = file + ":" + std::to_string(lineNo) + ": " + what;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        Step step;
        std::string why;
        if (!Words(line, step.words, why)) return fail(why);
        if (step.words.empty()) continue;
        // Refers into step.words, so it must not be used once the step is moved into its journey.
        const std::string& verb = step.words[0];
        if (verb == "test") {
            if (step.words.size() != 2 || IdOf(step.words[1]).empty())
                return fail("expected: test \"<name>\"");
            Journey j;
            j.name = step.words[1];
            j.id = IdOf(j.name);
            j.file = file;
            j.line = lineNo;
            // Ids are compared, not names: "Get star" and "get-star" are both GetStar and clash.
            for (const Journey& other : out)
                if (other.id == j.id) return fail("a second journey named \"" + j.name + "\"");
            out.push_back(std::move(j));
            continue;
        }
        // Without an open journey, out.back() below would have nothing to return.
        if (out.empty()) return fail("a step before the first `test \"<name>\"` line");
        const Shape* shape = nullptr;
        for (const Shape& s : kShapes)
            if (s.step == verb) shape = &s;
        if (!shape) return fail("unknown step \"" + verb + "\"");
        const int args = static_cast<int>(step.words.size()) - 1;
        if (args < shape->minArgs || (shape->maxArgs >= 0 && args > shape->maxArgs))
            return fail("expected: " + std::string(shape->usage));
        const std::size_t n = step.words.size();
        // For `until scene == Game within 5`, n is 6: word 4 must be `within` and the condition is
        // words 1 to 3. The frame count itself is read only when the step runs.
        if (verb == "until" &&
            (step.words[n - 2] != "within" || !CheckCondition(step.words, 1, n - 2)))
            return fail("expected: " + std::string(shape->usage));
        if (verb == "expect" && !CheckCondition(step.words, 1, n))
            return fail("expected: " + std::string(shape->usage));
        // The table lets two arguments through, as in `wait-scene Game within`; they are turned
        // away here.
        if (verb == "wait-scene" && args != 1 && (args != 3 || step.words[2] != "within"))
            return fail("expected: " + std::string(shape->usage));
        if (verb == "let" && step.words[2] != "=")
            return fail("expected: " + std::string(shape->usage));
        // The step has a word, so start is valid. A comment at the end of the line stays in the
        // text.
        const std::size_t start = line.find_first_not_of(" \t");
        step.text = line.substr(start, line.find_last_not_of(" \t\r") - start + 1);
        step.line = lineNo;
        out.back().steps.push_back(std::move(step));
    }
    // A journey without steps would pass having tested nothing. lineNo goes back to its `test`
    // line for the message.
    for (const Journey& j : out)
        if (j.steps.empty()) {
            lineNo = j.line;
            return fail("the journey \"" + j.name + "\" has no steps");
        }
    return true;
}

}  // namespace journeys
