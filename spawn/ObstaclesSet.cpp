/*
 * Fills the four template lists of a set from JSON, resolving names through the caller's lookup.
 * Bad entries are skipped and described in one text, and a list left with nothing takes the
 * fallback.
 */
#include "spawn/ObstaclesSet.h"

#include <nlohmann/json.hpp>

namespace spawn {
namespace {
// Appends to what the caller passed in, so one string can gather the problems of several sets.
void NoteProblem(std::string& problems, const std::string& what) {
    if (!problems.empty()) problems += "; ";
    problems += what;
}
}  // namespace

bool ReadObstaclesSet(const nlohmann::json& j, const TemplateLookup& find,
                      engine::SceneObject* fallback, ObstaclesSet& out, std::string& problems) {
    const bool isObject = j.is_object();
    if (!isObject) NoteProblem(problems, "not an object");
    // The lists are visited even when the JSON is not an object, so that old contents are cleared
    // and the fallback still goes in.
    VisitObstacleLists(out, [&](const char* field, TemplateList& list) {
        list.clear();
        if (isObject) {
            auto it = j.find(field);
            if (it == j.end()) {
                NoteProblem(problems, std::string("'") + field + "' is missing");
            } else if (!it->is_array()) {
                NoteProblem(problems,
                            std::string("'") + field + "' is not a list of template names");
            } else {
                for (const auto& entry : *it) {
                    if (!entry.is_string()) {
                        NoteProblem(problems, std::string("'") + field +
                                                  "' holds a value that is not a name");
                        continue;
                    }
                    const auto& name = entry.get_ref<const std::string&>();
                    engine::SceneObject* t = find ? find(name) : nullptr;
                    if (!t) {
                        NoteProblem(problems, std::string("'") + field +
                                                  "' names the unknown template \"" + name + "\"");
                        continue;
                    }
                    // Repeats are kept on purpose, as they weight the pick.
                    list.emplace_back(t);
                }
                // Separates an array whose entries were all rejected from one written as [], which
                // has had no report yet.
                if (list.empty() && !it->empty()) {
                    // already reported entry by entry
                } else if (list.empty()) {
                    NoteProblem(problems, std::string("'") + field + "' is empty");
                }
            }
        }
        // Runs after all the checks: ["A", "X"] with X unknown keeps just A, while ["X"] alone
        // ends up as the fallback.
        if (list.empty() && fallback) list.emplace_back(fallback);
    });
    return isObject;
}

}  // namespace spawn
