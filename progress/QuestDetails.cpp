/*
 * Turns the quest catalogue's JSON text into QuestDetails entries. LoadQuestCatalogue reads the
 * file and hands its text to ReadQuestCatalogue, which runs EntryProblem on each list element and
 * keeps those it finds no problem with. Kinds are tested before values are taken and parsing is
 * told not to throw, so malformed content ends in log lines and defaults.
 */
#include "progress/QuestDetails.h"

#include <nlohmann/json.hpp>

#include "host/engine/Log.h"
#include "host/storage/ContentFile.h"

namespace progress {

namespace {

// These spellings are the catalogue's only way to name a type; an entry whose type is not listed
// here is left out.
constexpr std::pair<const char*, QuestType> kQuestTypeNames[] = {
    {"CoinsForRun", QuestType::CoinsForRun},
    {"TotalCoins", QuestType::TotalCoins},
    {"ScoreForRun", QuestType::ScoreForRun},
    {"TotalScore", QuestType::TotalScore},
    {"NoAbilities", QuestType::NoAbilities},
    {"AbilitiesCountForRun", QuestType::AbilitiesCountForRun},
    {"CoinsWithCoinsRain", QuestType::CoinsWithCoinsRain},
    {"ShieldMonsters", QuestType::ShieldMonsters},
    {"RunsCount", QuestType::RunsCount},
};

// The whole number under `key`, or false when it is missing or not a 32-bit integer.
bool QuestInt(const nlohmann::json& entry, const char* key, std::int32_t& out) {
    auto it = entry.find(key);
    if (it == entry.end() || !it->is_number_integer()) return false;
    // Taken in 64 bits so the range test comes before narrowing: 2147483648 is refused, not
    // wrapped to a negative. On every refusal `out` keeps its old value.
    const auto v = it->get<std::int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<std::int32_t>(v);
    return true;
}

// Fills `d` member by member and returns the first problem found, or an empty text for a good
// entry. After a problem `d` is only partly filled, so the caller must drop it.
std::string EntryProblem(const nlohmann::json& e, QuestDetails& d) {
    if (!e.is_object()) return "not an object";
    if (!QuestInt(e, "id", d.id)) return "no whole 'id'";
    if (!QuestInt(e, "lvl", d.lvl) || d.lvl < 1 || d.lvl > 3) return "'lvl' is not 1, 2 or 3";
    if (!QuestInt(e, "goal", d.goal) || d.goal < 1) return "'goal' is not a count above 0";
    if (!QuestInt(e, "reward", d.reward) || d.reward < 0) return "'reward' is not 0 or more";
    auto type = e.find("type");
    // The kind test must come first: get<std::string>() throws on a value that is not a string.
    if (type == e.end() || !type->is_string() ||
        !QuestTypeFromName(type->get<std::string>(), d.type))
        return "'type' names no quest type";
    auto text = e.find("description");
    if (text == e.end() || !text->is_string() || text->get<std::string>().empty())
        return "no 'description' key";
    d.description = text->get<std::string>();
    // From here on members are optional: one that is missing or of the wrong kind keeps its
    // default without a log line.
    if (auto icon = e.find("icon"); icon != e.end() && icon->is_string())
        d.icon = icon->get<std::string>();
    if (auto keep = e.find("saveProgress"); keep != e.end() && keep->is_boolean())
        d.saveProgress = keep->get<bool>();
    if (auto chained = e.find("chained"); chained != e.end() && chained->is_boolean())
        d.chained = chained->get<bool>();
    QuestInt(e, "nextQuest", d.nextQuest);
    return {};
}

}  // namespace

bool QuestTypeFromName(std::string_view name, QuestType& type) {
    for (const auto& [n, t] : kQuestTypeNames)
        if (name == n) {
            type = t;
            return true;
        }
    return false;
}

QuestCatalogue ReadQuestCatalogue(std::string_view text, std::string_view source) {
    QuestCatalogue catalogue;
    const std::string where = "content: " + std::string(source) + ": ";
    // No callback, no exceptions, comments allowed: a syntax error gives a discarded value, tested
    // next.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false, true);
    if (j.is_discarded() || !j.is_object()) {
        engine::LogError(where + "not a quest catalogue; no quests are drawn");
        return catalogue;
    }
    if (auto t = j.find("timeForChalange"); t != j.end()) {
        if (t->is_number() && t->get<double>() > 0.0 && t->get<double>() < 1e9)
            catalogue.timeForChalange = t->get<float>();
        else
            engine::LogError(where + "'timeForChalange' is not a length in seconds; one day");
    }
    auto list = j.find("quests");
    // The catalogue returned here still carries any length accepted above.
    if (list == j.end() || !list->is_array()) {
        engine::LogError(where + "no 'quests' list; no quests are drawn");
        return catalogue;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        QuestDetails d;
        std::string problem = EntryProblem((*list)[i], d);
        if (!problem.empty()) {
            // `i` is the position in the list, counted from 0, not the quest's id.
            engine::LogError(where + "quest " + std::to_string(i) + ": " + problem + "; left out");
            continue;
        }
        catalogue.quests.push_back(std::move(d));
    }
    return catalogue;
}

QuestCatalogue LoadQuestCatalogue(const std::string& path) {
    const storage::TextRead file = storage::ReadTextFile(path, storage::kDataFileLimit);
    if (!file.ok()) {
        engine::LogError("content: " + path + ": cannot be read (" + file.why +
                         "); no quests are drawn");
        return {};
    }
    return ReadQuestCatalogue(file.text, path);
}

}  // namespace progress
