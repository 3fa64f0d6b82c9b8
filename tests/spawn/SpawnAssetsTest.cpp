/*
 * Checks how obstacle lists and spawn chances are read from JSON, and how damaged input is
 * repaired. One test loads the shipped data through the real content code; the others pass text
 * straight to the readers, with a template lookup and a fallback template where obstacles are
 * read. The rule behind the obstacle tests is that a reader always hands back usable sets: bad
 * entries are dropped, a list left with nothing gets the fallback, and the log names the source. A
 * LogCapture is therefore made before each read, since the log is half of the result.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/Spawning.h"
#include "content/Templates.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "spawn/SpawnAssets.h"
#include "world/Tile.h"

namespace {

// Gives a dead handle a name of its own instead of skipping it, so the result keeps the length and
// order of the list and a comparison shows where the dead one sits.
std::vector<std::string> Names(const spawn::TemplateList& list) {
    std::vector<std::string> out;
    for (const auto& t : list) out.push_back(t ? t->name : "<dead>");
    return out;
}

// The engine has to stay declared first: the two templates are created from it while the members
// are being initialised. The lookup captures this, so it is valid only as long as the fixture.
class Assets : public ::testing::Test {
  protected:
    engine::Engine e;
    engine::SceneObject& thorns = e.CreateTemplate("Thorns");
    engine::SceneObject& stone = e.CreateTemplate("Stone");
    spawn::TemplateLookup find = [this](std::string_view n) { return e.FindTemplate(n); };
};

}  // namespace

TEST(ShippedSpawnData, EveryTileHasThreeSetsWithNoEmptyListAndEveryFileReadsCleanly) {
    // Captures from before the engine and templates are made, so that a repair logged at any point
    // of loading is seen.
    engine::LogCapture log;
    engine::Engine e;
    const content::Templates& templates = content::TemplatesFor(e);
    spawn::LoadSpawnChancesRecords(content::SpawnDataDir() + "/SpawnChances.json");
    EXPECT_FALSE(log.Contains("content: ")) << "the shipped data must load without a repair:\n"
                                            << log.text();
    for (const char* name :
         {"MeadowTile", "MeadowDiagonalTile", "AutumnTile", "AutumnDiagonalTile"}) {
        const world::Tile& tile = *templates.Find(name)->GetComponent<world::Tile>();
        for (const auto* set : {tile.easyObstaclesSet.get(), tile.mediumObstaclesSet.get(),
                                tile.hardObstaclesSet.get()}) {
            // Has to stop the test, because the set is dereferenced on the next line.
            ASSERT_NE(set, nullptr) << name;
            spawn::VisitObstacleLists(*set, [&](const char* field, const spawn::TemplateList& l) {
                EXPECT_FALSE(l.empty()) << set->name << "." << field;
                for (const auto& t : l) EXPECT_TRUE(t.alive()) << set->name << "." << field;
            });
        }
    }
}

TEST_F(Assets, AValidFileGivesEachStageItsLists) {
    const char* text = R"({
        "easy":   {"staticEnemies": ["Thorns"], "instantEnemies": ["Stone"],
                   "movingEnemies": ["Thorns", "Thorns"], "diagonalEnemies": ["Stone"]},
        "medium": {"staticEnemies": ["Stone"], "instantEnemies": ["Stone"],
                   "movingEnemies": ["Stone"], "diagonalEnemies": ["Stone"]},
        "hard":   {"staticEnemies": ["Thorns", "Stone"], "instantEnemies": ["Thorns"],
                   "movingEnemies": ["Thorns"], "diagonalEnemies": ["Thorns"]}})";
    engine::LogCapture log;
    spawn::TileObstacles sets = spawn::ReadTileObstacles("Tile", text, "t.json", find, &thorns);
    // An empty log is what shows that nothing was repaired; the lists alone could have been filled
    // from the fallback.
    EXPECT_EQ(log.text(), "");
    // The set's name joins the owner's name and the stage, which lets a message say which set it
    // is about.
    EXPECT_EQ(sets.easy->name, "Tile.easy");
    EXPECT_EQ(Names(sets.easy->movingEnemies), (std::vector<std::string>{"Thorns", "Thorns"}))
        << "a template listed twice is twice as likely";
    EXPECT_EQ(Names(sets.medium->staticEnemies), (std::vector<std::string>{"Stone"}));
    EXPECT_EQ(Names(sets.hard->staticEnemies), (std::vector<std::string>{"Thorns", "Stone"}));
}

// One way of damaging the file, with the fragment the log must hold for it. The label becomes part
// of the test's name.
struct DamagedCase {
    const char* label;
    const char* text;
    const char* logged;
    std::vector<std::string> easyStatic;  // what the easy set's static list ends up holding
};

class DamagedObstacles : public Assets, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedObstacles, AreRepairedWithOneClearLineAndNoListIsLeftEmpty) {
    const DamagedCase& c = GetParam();
    engine::LogCapture log;
    // Thorns is passed as the fallback, so finding it in a list the text did not put it in means
    // the list was repaired.
    spawn::TileObstacles sets = spawn::ReadTileObstacles("Tile", c.text, "bad.json", find, &thorns);
    EXPECT_TRUE(log.Contains("bad.json")) << log.text();
    EXPECT_TRUE(log.Contains(c.logged)) << log.text();
    EXPECT_TRUE(log.Contains("\"Thorns\" instead")) << log.text();
    // Some cases leave many lists missing at once, such as empty medium and hard stages, which
    // lack four lists each. All of that still has to fit in a single log line.
    EXPECT_EQ(std::count(log.text().begin(), log.text().end(), '\n'), 1) << "one line";
    EXPECT_EQ(Names(sets.easy->staticEnemies), c.easyStatic);
    for (const auto* set : {sets.easy.get(), sets.medium.get(), sets.hard.get()})
        spawn::VisitObstacleLists(*set, [&](const char* field, const spawn::TemplateList& l) {
            EXPECT_FALSE(l.empty()) << set->name << "." << field;
        });
}

// Repair goes list by list. In unknownName only Dragon is dropped and Stone stays; in
// onlyUnknownNames both Dragon and 7 are dropped, nothing is left and Thorns goes in. A bare
// string is not taken as a list of one, so notAList also ends with Thorns. In missingStage the
// easy set is whole and keeps its Stone.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedObstacles,
    ::testing::Values(
        DamagedCase{"notJson", "{ easy: [", "not a JSON object", {"Thorns"}},
        DamagedCase{"missingStage",
                    R"({"easy": {"staticEnemies": ["Stone"], "instantEnemies": ["Stone"],
                                 "movingEnemies": ["Stone"], "diagonalEnemies": ["Stone"]},
                        "medium": {"staticEnemies": ["Stone"], "instantEnemies": ["Stone"],
                                 "movingEnemies": ["Stone"], "diagonalEnemies": ["Stone"]}})",
                    "'hard' is missing",
                    {"Stone"}},
        DamagedCase{"unknownName",
                    R"({"easy": {"staticEnemies": ["Stone", "Dragon"], "instantEnemies": ["Stone"],
                                 "movingEnemies": ["Stone"], "diagonalEnemies": ["Stone"]},
                        "medium": {}, "hard": {}})",
                    "unknown template \"Dragon\"",
                    {"Stone"}},
        DamagedCase{"notAList",
                    R"({"easy": {"staticEnemies": "Stone", "instantEnemies": ["Stone"],
                                 "movingEnemies": ["Stone"], "diagonalEnemies": ["Stone"]},
                        "medium": {}, "hard": {}})",
                    "'staticEnemies' is not a list of template names",
                    {"Thorns"}},
        DamagedCase{"emptyList",
                    R"({"easy": {"staticEnemies": [], "instantEnemies": ["Stone"],
                                 "movingEnemies": ["Stone"], "diagonalEnemies": ["Stone"]},
                        "medium": {}, "hard": {}})",
                    "'staticEnemies' is empty",
                    {"Thorns"}},
        DamagedCase{"onlyUnknownNames",
                    R"({"easy": {"staticEnemies": ["Dragon", 7], "instantEnemies": ["Stone"],
                                 "movingEnemies": ["Stone"], "diagonalEnemies": ["Stone"]},
                        "medium": {}, "hard": {}})",
                    "holds a value that is not a name",
                    {"Thorns"}}),
    [](const auto& info) { return std::string(info.param.label); });

// Writes each value as record * 100 + field index, so a value read back tells which record and
// which position it came from. A swap of two fields or two records could not go unnoticed among
// the values checked.
TEST(SpawnChancesAsset, ReadsTheSeventeenValuesOfEachRecordInOrder) {
    std::string text = "{";
    const char* records[] = {"veryEasyChances", "easyChances", "mediumChances", "hardChances",
                             "ultraHardChances"};
    for (int r = 0; r < 5; ++r) {
        text += std::string(r ? "," : "") + "\"" + records[r] + "\": {";
        int k = 0;
        spawn::SpawnChances probe;
        // The probe is visited only for its field names; its values are ignored. Taking the names
        // from the visitor keeps the text in step with the fields as they are declared there.
        spawn::VisitChanceFields(probe, [&](const char* field, int32_t&) {
            text += std::string(k ? "," : "") + "\"" + field + "\": " + std::to_string(r * 100 + k);
            ++k;
        });
        text += "}";
    }
    text += "}";
    engine::LogCapture log;
    spawn::SpawnChancesRecords c = spawn::ReadSpawnChancesRecords(text, "chances.json");
    EXPECT_EQ(log.text(), "");
    EXPECT_EQ(c.veryEasyChances->ability, 0);
    // Record 1, field 1. Likewise 216 below is record 2, field 16, the last of the seventeen, and
    // 409 is record 4, field 9.
    EXPECT_EQ(c.easyChances->coin, 101);
    EXPECT_EQ(c.mediumChances->fourthExit, 216);
    EXPECT_EQ(c.ultraHardChances->secondStaticEnemy, 409);
    EXPECT_EQ(c.hardChances->name, "hardChances");
}

// Damage is handled field by field: ability keeps its 10 although its neighbours are refused. The
// value 4294967296 is 2 to the power of 32, just past what 32 bits hold; cut down to 32 bits it
// would also be 0, so the log line is what shows it was refused.
TEST(SpawnChancesAsset, ADamagedRecordKeepsItsDefaultsAndSaysWhich) {
    const char* text = R"({"easyChances": {"ability": 10, "coin": "many", "easy": 4294967296,
                           "medium": 2.5}, "mediumChances": []})";
    engine::LogCapture log;
    spawn::SpawnChancesRecords c = spawn::ReadSpawnChancesRecords(text, "chances.json");
    EXPECT_EQ(c.easyChances->ability, 10);
    EXPECT_EQ(c.easyChances->coin, 0);
    EXPECT_EQ(c.easyChances->easy, 0);
    EXPECT_EQ(c.easyChances->medium, 0);
    for (const char* said : {"chances.json", "'coin' is not a whole 32-bit number",
                             "'easy' is not a whole 32-bit number", "'hard' is missing",
                             "'mediumChances': not an object", "'veryEasyChances' is missing"})
        EXPECT_TRUE(log.Contains(said)) << said << " in " << log.text();
    // A record the text never mentions still gets an object, so callers can use the pointers
    // without a null check.
    ASSERT_TRUE(c.ultraHardChances);

    // A second capture, so that the message about the unreadable file is looked for on its own and
    // not among the lines of the first read.
    engine::LogCapture none;
    spawn::SpawnChancesRecords missing = spawn::LoadSpawnChancesRecords("/no/such/file.json");
    EXPECT_TRUE(none.Contains("/no/such/file.json: cannot be read"));
    EXPECT_TRUE(missing.easyChances) << "play goes on with defaults";
}
