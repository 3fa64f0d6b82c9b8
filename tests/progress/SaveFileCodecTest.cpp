/*
 * Checks the binary save format in three ways: samples encoded and decoded again, files from the
 * runtime's own serializer, and object graphs written by hand. Record() writes a PlayerData root
 * with chosen members, and SkinList() builds on it down to the array behind a string list. Decode
 * reports Ok, Malformed for a record with a wrong part, or NotARecord for a different root, and
 * the tests rely on that difference.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "host/storage/Nrbf.h"
#include "progress/SaveFileCodec.h"
#include "tests/progress/SampleRecords.h"

using progress::PlayerData;
using progress::SaveFileCodec;
using Bytes = std::vector<std::uint8_t>;
namespace nrbf = storage::nrbf;

namespace {

// Files the runtime's serializer wrote from records of the same shape (tests/peer).
Bytes PeerFile(const std::string& name) {
    // Binary mode keeps the bytes as they are. A file that cannot be opened yields an empty
    // result, which then fails the comparison or the decoding.
    std::ifstream in(std::string(LEAFHOP_TEST_DATA) + "/peer-" + name + ".fr", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    const std::string text = s.str();
    return Bytes(text.begin(), text.end());
}

}  // namespace

class RoundTrip : public testing::TestWithParam<samples::Named> {};

TEST_P(RoundTrip, ReadsBackEqual) {
    const PlayerData record = GetParam().make();
    const SaveFileCodec::Result back = SaveFileCodec::Decode(SaveFileCodec::Encode(record));
    ASSERT_EQ(back.status, SaveFileCodec::Status::Ok) << back.error;
    EXPECT_EQ(*back.record, record);
    // An absent string must stay absent here, whereas the JSON form would return an empty one.
    EXPECT_EQ(back.record->currentSkin.has_value(), record.currentSkin.has_value());
}

INSTANTIATE_TEST_SUITE_P(Samples, RoundTrip, testing::ValuesIn(samples::All()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SaveFileCodec, WritesWhatTheRuntimeWrites) {
    // Equal bytes mean that object ids, member order, names and list capacities agree too, not
    // just the values.
    EXPECT_EQ(SaveFileCodec::Encode(samples::Typical()), PeerFile("typical"));
    EXPECT_EQ(SaveFileCodec::Encode(samples::Blank()), PeerFile("empty"));
}

TEST(SaveFileCodec, ReadsTheRuntimesFiles) {
    const auto typical = SaveFileCodec::Decode(PeerFile("typical"));
    ASSERT_EQ(typical.status, SaveFileCodec::Status::Ok) << typical.error;
    EXPECT_EQ(*typical.record, samples::Typical());

    // Another library name, list capacities of 100 and 300, a removed element.
    const auto other = SaveFileCodec::Decode(PeerFile("otherlib"));
    ASSERT_EQ(other.status, SaveFileCodec::Status::Ok) << other.error;
    EXPECT_EQ(*other.record, samples::Typical());
    const auto caps = SaveFileCodec::Decode(PeerFile("capacities"));
    ASSERT_EQ(caps.status, SaveFileCodec::Status::Ok) << caps.error;
    EXPECT_EQ(*caps.record->availableSkins->skins,
              (progress::StringList{"skin1", "skin3", "skin4"}));
    EXPECT_EQ(caps.record->availableMaps->maps, (progress::StringList{"map1", "map3"}));
    EXPECT_EQ(caps.record->questsProgress->quests.size(), 3u);

    // A readable file with another class at its root counts as NotARecord, not as Malformed.
    const auto notRecord = SaveFileCodec::Decode(PeerFile("otherclass"));
    EXPECT_EQ(notRecord.status, SaveFileCodec::Status::NotARecord);
    EXPECT_NE(notRecord.error.find("Quests"), std::string::npos) << notRecord.error;
}

// Capacity is 0 for an empty list, then 4, then doubles until the count fits: 5 needs 8, 513 needs
// 1024. The unused slots are written as nulls, so a different growth rule would change the bytes.
TEST(SaveFileCodec, ListsGrowLikeTheRuntimes) {
    EXPECT_EQ(SaveFileCodec::ListCapacity(0), 0);
    EXPECT_EQ(SaveFileCodec::ListCapacity(1), 4);
    EXPECT_EQ(SaveFileCodec::ListCapacity(4), 4);
    EXPECT_EQ(SaveFileCodec::ListCapacity(5), 8);
    EXPECT_EQ(SaveFileCodec::ListCapacity(513), 1024);
}

// --- Graphs of the wrong shape, written by hand ---

namespace {

// Serves both as the declared type of the member and as the class name of the list object, which
// have to match.
constexpr const char* kStringList =
    "System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, "
    "Culture=neutral, PublicKeyToken=b77a5c561934e089]]";

// A PlayerData root with the given members, then whatever `body` writes, then the end.
template <typename Body>
Bytes Record(const std::vector<nrbf::MemberInfo>& members, Body body) {
    // Ids 1 and 2 go to the root and the library, so a body numbers its own objects from 3. It
    // must write one value per member, in the order of `members`, because the stream gives the
    // types first and the values after.
    nrbf::Writer w;
    w.Header(1);
    // A foreign library name on purpose: decoding must not depend on it.
    w.Library(2, "Somebody Else's Game, Version=3.0.0.0");
    w.ClassWithMembersAndTypes(1, "PlayerData", members, 2);
    body(w);
    w.MessageEnd();
    return w.Take();
}

// availableSkins -> AvailableSkins -> List<string> whose backing array `items` writes.
template <typename Items>
Bytes SkinList(std::int32_t size, std::int32_t capacity, Items items) {
    // Size and capacity are separate so that a test can make them disagree. `items` has to fill
    // exactly `capacity` slots, and its own objects are numbered from 6.
    return Record(
        {{"availableSkins", nrbf::MemberType::Class("AvailableSkins", 2)}}, [&](nrbf::Writer& w) {
            // A class member holds just a reference; the object with that id follows as a record
            // of its own.
            w.MemberReference(3);
            const std::vector<nrbf::MemberInfo> wrapper = {
                {"skins", nrbf::MemberType::SystemClass(kStringList)}};
            w.ClassWithMembersAndTypes(3, "AvailableSkins", wrapper, 2);
            // The wrapper's only value, so object 3 is complete and the list can follow.
            w.MemberReference(4);
            const std::vector<nrbf::MemberInfo> list = {{"_items", nrbf::MemberType::StringArray()},
                                                        {"_size", nrbf::MemberType::Int32()},
                                                        {"_version", nrbf::MemberType::Int32()}};
            w.SystemClassWithMembersAndTypes(4, kStringList, list);
            // The list's three values in declared order: the array by reference, the size, then a
            // version of 0.
            w.MemberReference(5);
            w.Int32(size);
            w.Int32(0);
            w.ArraySingleString(5, capacity);
            items(w);
        });
}

struct Shape {
    const char* name;
    Bytes bytes;
    const char* reason;  // empty: read fine
};

void PrintTo(const Shape& s, std::ostream* os) {
    *os << s.name;
}

}  // namespace

class WrongShape : public testing::TestWithParam<Shape> {};

// The root is a proper PlayerData in each case, so the status is Malformed rather than NotARecord,
// and the error must tell what was wrong.
TEST_P(WrongShape, IsRefusedWithAReason) {
    const auto result = SaveFileCodec::Decode(GetParam().bytes);
    EXPECT_EQ(result.status, SaveFileCodec::Status::Malformed);
    EXPECT_NE(result.error.find(GetParam().reason), std::string::npos) << result.error;
}

INSTANTIATE_TEST_SUITE_P(
    Graphs, WrongShape,
    testing::Values(
        Shape{"Int64Score",
              Record({{"score", nrbf::MemberType::Primitive(nrbf::PrimitiveType::Int64)}},
                     [](nrbf::Writer& w) {
                         // The 64-bit value 1 written as two 32-bit halves, low half first.
                         w.Int32(1);
                         w.Int32(0);
                     }),
              "member score of PlayerData is not an int32"},
        Shape{"BoolAsInt",
              Record({{"noAds", nrbf::MemberType::Int32()}}, [](nrbf::Writer& w) { w.Int32(1); }),
              "is not a boolean"},
        Shape{"StringHoldingAClass",
              Record({{"currentSkin", nrbf::MemberType::String()}},
                     [](nrbf::Writer& w) {
                         // A string member can carry a reference to another kind of object, so its
                         // declared type proves nothing until the target is looked at.
                         w.MemberReference(3);
                         w.ClassWithMembersAndTypes(3, "Skin", {}, 2);
                     }),
              "member currentSkin of PlayerData is not a string"},
        Shape{"MemberReachingTheRoot",
              Record({{"questsProgress", nrbf::MemberType::Class("Quests", 2)}},
                     [](nrbf::Writer& w) { w.MemberReference(1); }),
              "cycle"},
        Shape{"WrapperOfTheWrongClass",
              Record({{"questsProgress", nrbf::MemberType::Class("Quests", 2)}},
                     [](nrbf::Writer& w) {
                         // The member declares a Quests, but object 3 is an AvailableMaps: the
                         // class of the object itself is what counts.
                         w.MemberReference(3);
                         w.ClassWithMembersAndTypes(3, "AvailableMaps", {}, 2);
                     }),
              "does not refer to a Quests"},
        Shape{"CountBeyondCapacity", SkinList(3, 2, [](nrbf::Writer& w) { w.Nulls(2); }),
              "counts 3 of 2 slots"},
        Shape{"NegativeCount", SkinList(-1, 2, [](nrbf::Writer& w) { w.Nulls(2); }),
              "counts -1 of 2 slots"}),
    [](const testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

TEST(SaveFileCodec, NullSlotsInsideTheCountAreSkipped) {
    // Four slots give three strings: the null is dropped, and the last slot refers back to object
    // 6, so "skin1" appears twice.
    const Bytes bytes = SkinList(4, 4, [](nrbf::Writer& w) {
        w.ObjectString(6, "skin1");
        w.Nulls(1);
        w.ObjectString(7, "skin3");
        w.MemberReference(6);
    });
    const auto result = SaveFileCodec::Decode(bytes);
    ASSERT_EQ(result.status, SaveFileCodec::Status::Ok) << result.error;
    EXPECT_EQ(*result.record->availableSkins->skins,
              (progress::StringList{"skin1", "skin3", "skin1"}));
}

TEST(SaveFileCodec, MissingMembersAndNullWrappersReadAsDefaults) {
    // The record lacks most members, has a null wrapper and carries a member that PlayerData does
    // not know.
    const Bytes bytes = Record({{"stars", nrbf::MemberType::Int32()},
                                {"questsProgress", nrbf::MemberType::Class("Quests", 2)},
                                {"extra", nrbf::MemberType::String()}},
                               [](nrbf::Writer& w) {
                                   w.Int32(99);
                                   w.Nulls(1);
                                   // The unknown member's value still stands in the stream and has
                                   // to be read past.
                                   w.ObjectString(3, "ignored");
                               });
    const auto result = SaveFileCodec::Decode(bytes);
    ASSERT_EQ(result.status, SaveFileCodec::Status::Ok) << result.error;
    PlayerData expected;
    expected.stars = 99;
    EXPECT_EQ(*result.record, expected);
    // A null wrapper comes back as an empty one, so code that reads the record can follow the
    // pointer.
    ASSERT_TRUE(result.record->questsProgress);
    EXPECT_TRUE(result.record->questsProgress->quests.empty());
}

TEST(SaveFileCodec, NullWrappersAreWrittenAsNulls) {
    PlayerData record = samples::Typical();
    // Nulls are tested at two depths: a whole wrapper, and the list inside a wrapper that is
    // present.
    record.questsProgress.reset();
    record.availableSkins->skins.reset();
    const auto result = SaveFileCodec::Decode(SaveFileCodec::Encode(record));
    ASSERT_EQ(result.status, SaveFileCodec::Status::Ok) << result.error;
    EXPECT_TRUE(result.record->questsProgress->quests.empty());
    EXPECT_TRUE(result.record->availableSkins->skins->empty());
}

TEST(SaveFileCodec, ARootThatIsNotAClassIsNoRecord) {
    nrbf::Writer w;
    w.Header(1);
    // The root's text equals the class name, but a string object is not a class, so there is no
    // record.
    w.ObjectString(1, "PlayerData");
    w.MessageEnd();
    EXPECT_EQ(SaveFileCodec::Decode(w.Bytes()).status, SaveFileCodec::Status::NotARecord);
}
