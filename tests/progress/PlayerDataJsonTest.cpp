/*
 * Pins the JSON text form of a player record from both directions. One test compares the whole
 * text written for a hand-filled record, a parameterised one writes and reads back each shared
 * sample, and the others feed FromJson texts with missing, unknown or unacceptable content.
 * FromJson answers with a record that may be absent, an error text and the paths of members it did
 * not know, so the tests check the record first and print the error when it is absent.
 */
#include <gtest/gtest.h>

#include "progress/PlayerDataJson.h"
#include "tests/progress/SampleRecords.h"

using progress::PlayerData;
using progress::PlayerDataJson;

TEST(PlayerDataJson, WritesTheCompactFormInDeclaredOrder) {
    PlayerData p;
    p.stars = 5;
    p.bestScore = -3;
    p.isSoundOn = true;
    // Holds a quote, a backslash, a newline and a two-byte UTF-8 letter: the first three come out
    // escaped, the letter's bytes unchanged.
    p.currentSkin = "sk\"in\\1\n\xC3\xA9";
    // Id 2 fixes the numbers expected below: lvl 1 + 2 % 3 = 3, goal 20, progress 2, reward 100,
    // passed because 2 is even. The type is written as its number, 7.
    p.questsProgress->quests = {samples::MakeQuest(2, progress::QuestType::ShieldMonsters, "d")};
    // An absent string is written as "", just like currentMap, which is not set here.
    p.questsProgress->quests[0].description.reset();
    p.availableMaps->maps = {"map1", "map2"};
    *p.availableSkins->skins = {"skin1"};
    EXPECT_EQ(PlayerDataJson::ToJson(p),
              "{\"score\":0,\"stars\":5,\"bestScore\":-3,\"diamonds\":0,\"isFirstRun\":false,"
              "\"tutorialCompleted\":false,\"energy\":0,\"lastEnergyTime\":0,"
              "\"lastTimeInGame\":0,\"lastTimeDaysInRow\":0,\"lastTimeFreeDiamonds\":0,"
              "\"lastTimeQuestsTime\":0,\"hasEndlessEnergy\":false,\"lastSaveTime\":0,"
              "\"rateUsStatus\":0,\"questsDay\":0,\"isOneHourTaken\":false,"
              "\"isDailyResultShowed\":false,\"questsProgress\":{\"quests\":[{\"id\":2,"
              "\"lvl\":3,\"goal\":20,\"type\":7,\"progress\":2,\"description\":\"\","
              "\"isPassed\":true,\"isRewardReceived\":false,\"isNew\":true,\"reward\":100,"
              "\"saveProgress\":false}]},\"availableMaps\":{\"maps\":[\"map1\",\"map2\"]},"
              "\"availableSkins\":{\"skins\":[\"skin1\"]},\"isFreeCoinsGiven\":false,"
              "\"currentSkin\":\"sk\\\"in\\\\1\\n\xC3\xA9\",\"level\":0,\"witch\":0,"
              "\"witchHealth\":0,\"currentGoal\":0,\"noAds\":false,\"daysInRow\":0,"
              "\"currentMap\":\"\",\"isSoundOn\":true}");
}

class JsonRoundTrip : public testing::TestWithParam<samples::Named> {};

TEST_P(JsonRoundTrip, ReadsBackEqual) {
    // Not const, because its absent strings are blanked further down, after ToJson has seen them
    // as absent.
    PlayerData record = GetParam().make();
    const PlayerDataJson::Result back = PlayerDataJson::FromJson(PlayerDataJson::ToJson(record));
    ASSERT_TRUE(back.record) << back.error;
    EXPECT_TRUE(back.unknownMembers.empty());
    // The text form has no absent strings: they come back empty.
    const auto blankToEmpty = [](progress::OptionalString& s) {
        if (!s) s = "";
    };
    blankToEmpty(record.currentSkin);
    blankToEmpty(record.currentMap);
    for (auto& q : record.questsProgress->quests) blankToEmpty(q.description);
    EXPECT_EQ(*back.record, record);
}

INSTANTIATE_TEST_SUITE_P(Samples, JsonRoundTrip, testing::ValuesIn(samples::All()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerDataJson, MissingMembersKeepDefaultsAndUnknownOnesAreListed) {
    const auto result = PlayerDataJson::FromJson(
        R"({"stars":7,"currentMap":null,"questsProgress":{"quests":[{"id":3,"mood":1}]},)"
        R"("availableSkins":{},"future":[1,2]})");
    ASSERT_TRUE(result.record) << result.error;
    PlayerData expected;
    expected.stars = 7;
    // Only the id is given in the text, so the quest's other members must equal those of a new
    // one.
    expected.questsProgress->quests.emplace_back().id = 3;
    EXPECT_EQ(*result.record, expected);
    // A null in the text reads as an absent string, not as an empty one.
    EXPECT_FALSE(result.record->currentMap);
    // Unknown members are named by their full path, with the list index for nested ones, and do
    // not make the read fail.
    EXPECT_EQ(result.unknownMembers,
              (std::vector<std::string>{"questsProgress.quests[0].mood", "future"}));
}

struct BadJson {
    const char* name;
    const char* text;
    const char* reason;
};

// GoogleTest finds this by argument-dependent lookup; without it, a failure would print the struct
// as raw bytes.
void PrintTo(const BadJson& b, std::ostream* os) {
    *os << b.name;
}

class JsonRefused : public testing::TestWithParam<BadJson> {};

TEST_P(JsonRefused, WithAReason) {
    const auto result = PlayerDataJson::FromJson(GetParam().text);
    EXPECT_FALSE(result.record);
    // The reason need only be part of the error, so the message may carry further detail.
    EXPECT_NE(result.error.find(GetParam().reason), std::string::npos) << result.error;
}

// 2147483648 and -2147483649 are the nearest integers outside the 32-bit range. The byte C3 opens
// a two-byte UTF-8 sequence that the closing quote breaks off.
INSTANTIATE_TEST_SUITE_P(
    Texts, JsonRefused,
    testing::Values(
        BadJson{"NotJson", "stars=5", "parse error"}, BadJson{"Empty", "", "parse error"},
        BadJson{"Truncated", R"({"stars":5,)", "parse error"},
        BadJson{"InvalidUtf8", "{\"currentSkin\":\"\xC3\"}", "parse error"},
        BadJson{"NotAnObject", "[1,2]", "the record must be an object"},
        BadJson{"TextForNumber", R"({"stars":"5"})", "stars must be a 32-bit integer"},
        BadJson{"Fraction", R"({"stars":1.5})", "stars must be a 32-bit integer"},
        BadJson{"TooBig", R"({"stars":2147483648})", "stars must be a 32-bit integer"},
        BadJson{"TooSmall", R"({"stars":-2147483649})", "stars must be a 32-bit integer"},
        BadJson{"NumberForFlag", R"({"noAds":1})", "noAds must be true or false"},
        BadJson{"NumberForText", R"({"currentSkin":1})", "currentSkin must be a string"},
        BadJson{"ListNotArray", R"({"availableMaps":{"maps":"map1"}})",
                "availableMaps.maps must be an array"},
        BadJson{"NullInList", R"({"availableSkins":{"skins":["a",null]}})",
                "availableSkins.skins[1] must be a string"},
        BadJson{"QuestNotObject", R"({"questsProgress":{"quests":[3]}})",
                "questsProgress.quests[0] must be an object"},
        BadJson{"BadQuestType", R"({"questsProgress":{"quests":[{"type":"Turbo"}]}})",
                "questsProgress.quests[0].type must be a 32-bit integer"}),
    [](const testing::TestParamInfo<BadJson>& info) { return std::string(info.param.name); });
