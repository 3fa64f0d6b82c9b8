/*
 * Turns JSON text into shared, read-only spawn-chances records and obstacle sets. Each Load
 * function reads a file and passes its text to the matching Read function. Problems found on the
 * way are gathered into one string, which Report logs as a single line at the end. Damaged input
 * still yields a full result, made of default values or fallback lists.
 */
#include "spawn/SpawnAssets.h"

#include <nlohmann/json.hpp>

#include "host/engine/Log.h"
#include "host/storage/ContentFile.h"

namespace spawn {
namespace {

// The file's text, or "null" (which every reader takes as no record) after one error line.
std::string ReadText(const std::string& path) {
    storage::TextRead file = storage::ReadTextFile(path, storage::kDataFileLimit);
    if (file.ok()) return std::move(file.text);
    engine::LogError("content: " + path + ": cannot be read (" + file.why + ")");
    return "null";
}

// Joins clauses with "; ", so two calls leave "'easy' is missing; 'hard' is missing".
void Note(std::string& problems, const std::string& what) {
    if (!problems.empty()) problems += "; ";
    problems += what;
}

// An empty problem list means the text was read without trouble, so nothing is logged.
void Report(std::string_view source, const std::string& problems, std::string_view instead) {
    if (problems.empty()) return;
    engine::LogError("content: " + std::string(source) + ": " + problems + "; " +
                     std::string(instead));
}

// Must keep the same order as the slots in Collect: both are indexed by the same number, and a
// mismatch would store a record under another band.
constexpr const char* kRecordNames[5] = {"veryEasyChances", "easyChances", "mediumChances",
                                         "hardChances", "ultraHardChances"};

// Copies each record into its own shared object, so all five pointers are set even when the text
// could not be used.
SpawnChancesRecords Collect(SpawnChances (&records)[5]) {
    SpawnChancesRecords r;
    std::shared_ptr<const SpawnChances>* slots[5] = {
        &r.veryEasyChances, &r.easyChances, &r.mediumChances, &r.hardChances, &r.ultraHardChances};
    for (int i = 0; i < 5; ++i) *slots[i] = std::make_shared<const SpawnChances>(records[i]);
    return r;
}

}  // namespace

SpawnChancesRecords ReadSpawnChancesRecords(std::string_view text, std::string_view source) {
    SpawnChances records[5];
    // Named before parsing, so records that keep their defaults still carry their names.
    for (int i = 0; i < 5; ++i) records[i].name = kRecordNames[i];
    // The false turns exceptions off: malformed text gives a discarded value, tested on the next
    // line, instead of throwing.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Report(source, "not a JSON object", "every spawn-chances record keeps its defaults (0)");
        return Collect(records);
    }
    std::string problems;
    for (int i = 0; i < 5; ++i) {
        const char* name = kRecordNames[i];
        auto it = j.find(name);
        if (it == j.end()) {
            Note(problems, std::string("'") + name + "' is missing");
            continue;
        }
        // Collected apart, so that the record's name is put once in front of all its clauses.
        std::string p;
        ReadSpawnChances(*it, records[i], p);
        if (!p.empty()) Note(problems, std::string("'") + name + "': " + p);
    }
    Report(source, problems, "those values keep their defaults (0)");
    return Collect(records);
}

SpawnChancesRecords LoadSpawnChancesRecords(const std::string& path) {
    return ReadSpawnChancesRecords(ReadText(path), path);
}

TileObstacles ReadTileObstacles(std::string_view tileName, std::string_view text,
                                std::string_view source, const TemplateLookup& find,
                                engine::SceneObject* fallback) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    const bool ok = !j.is_discarded() && j.is_object();
    std::string problems;
    if (!ok) problems = "not a JSON object";
    // Builds the set for one stage and adds its troubles to the shared problems string. It returns
    // a set in every case, never null.
    auto one = [&](const char* stage) {
        auto set = std::make_shared<ObstaclesSet>();
        // Tile "Bridge" and stage "easy" give "Bridge.easy".
        set->name = std::string(tileName) + "." + stage;
        std::string p, ignored;
        auto f = ok ? j.find(stage) : j.end();
        if (!ok || f == j.end()) {
            // Reported once for the whole file or the whole set, not list by list.
            ReadObstaclesSet(nlohmann::json::object(), find, fallback, *set, ignored);
            if (ok) Note(problems, std::string("'") + stage + "' is missing");
        } else {
            ReadObstaclesSet(*f, find, fallback, *set, p);
            if (!p.empty()) Note(problems, std::string("'") + stage + "': " + p);
        }
        return std::shared_ptr<const ObstaclesSet>(std::move(set));
    };
    // Braced initialisers run left to right, so problems are listed easy, medium, hard. All three
    // must be built before Report reads the string.
    TileObstacles sets{one("easy"), one("medium"), one("hard")};
    Report(source, problems,
           fallback ? "the lists concerned hold \"" + fallback->name + "\" instead"
                    : std::string("the lists concerned stay empty"));
    return sets;
}

TileObstacles LoadTileObstacles(std::string_view tileName, const std::string& path,
                                const TemplateLookup& find, engine::SceneObject* fallback) {
    return ReadTileObstacles(tileName, ReadText(path), path, find, fallback);
}

}  // namespace spawn
