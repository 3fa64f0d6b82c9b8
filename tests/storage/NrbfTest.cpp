/*
 * Checks the binary object-graph writer, parser and view reader against one another and against
 * bytes laid out by hand. SampleStream builds a well-formed graph with the Writer, and Parse must
 * give back the same values, references and null runs. The refused streams are pieced together
 * from small byte helpers, and both readers must turn each one down with the same message. The
 * remaining tests mark the borders of those refusals: moderate nesting, shared objects and
 * trailing bytes are accepted, while a stream over the size limit is not.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/storage/Nrbf.h"
#include "host/storage/NrbfView.h"

namespace nrbf = storage::nrbf;
using Bytes = std::vector<std::uint8_t>;

namespace {

// A small graph in the serializer's own layout: a class with an int, a string, a reference to
// a second class, and a string array holding a repeated string and a null run.
Bytes SampleStream() {
    // Ids used here: 1 is the root, 2 the library, 3 the repeated string, 4 the child, 5 the array
    // and 6 the string "x". A library must be written before a class that names it, as the parser
    // refuses an undeclared one.
    nrbf::Writer w;
    w.Header(1);
    w.Library(2, "Sample, Version=1.0.0.0");
    const std::vector<nrbf::MemberInfo> rootMembers = {
        {"count", nrbf::MemberType::Int32()},
        {"name", nrbf::MemberType::String()},
        {"child", nrbf::MemberType::Class("Child", 2)},
        {"tags", nrbf::MemberType::StringArray()},
    };
    w.ClassWithMembersAndTypes(1, "Root", rootMembers, 2);
    // Member values follow the class record in the order the members were declared, with no names
    // of their own. Moving one of these lines without moving its entry in rootMembers breaks the
    // stream.
    w.Int32(-7);
    // The accented letter takes two bytes in UTF-8, so this text has five letters and six bytes.
    // The reading test compares it byte for byte.
    w.ObjectString(3, "h\xC3\xA9llo");
    // Objects 4 and 5 are written only after the root is complete, so the parser has to accept
    // references to ids it has not met yet.
    w.MemberReference(4);
    w.MemberReference(5);
    const std::vector<nrbf::MemberInfo> childMembers = {{"flag", nrbf::MemberType::Bool()}};
    w.ClassWithMembersAndTypes(4, "Child", childMembers, 2);
    w.Bool(true);
    // The six slots are filled by the next four calls: the string with id 3 at index 0, nulls at 1
    // to 3, "x" at 4 and a null at 5. The run lengths must add up to the declared length.
    w.ArraySingleString(5, 6);
    w.MemberReference(3);
    w.Nulls(3);
    w.ObjectString(6, "x");
    w.Nulls(1);
    w.MessageEnd();
    return w.Take();
}

}  // namespace

TEST(Nrbf, ReadsTheGraphItWrites) {
    const Bytes bytes = SampleStream();
    const nrbf::ParseResult result = nrbf::Parse(bytes);
    ASSERT_TRUE(result.document) << result.error;
    const nrbf::Document& doc = *result.document;
    const nrbf::Object* root = doc.Root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(doc.MetadataOf(*root).name, "Root");
    EXPECT_EQ(doc.libraries.at(2), "Sample, Version=1.0.0.0");
    ASSERT_EQ(root->values.size(), 4u);
    EXPECT_EQ(root->values[0].AsInt32(), -7);
    EXPECT_EQ(doc.Deref(root->values[1])->text, "h\xC3\xA9llo");
    const nrbf::Object* child = doc.Deref(root->values[2]);
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(child->values[0].AsBool());
    const nrbf::Object* tags = doc.Deref(root->values[3]);
    ASSERT_NE(tags, nullptr);
    // Length counts the nulls, while items holds only the filled slots as pairs of index and
    // value. Here that is 6 slots but 2 items, at 0 and 4, so an index into items is not an array
    // index.
    EXPECT_EQ(tags->length, 6);
    ASSERT_EQ(tags->items.size(), 2u);
    EXPECT_EQ(tags->items[0].first, 0);
    EXPECT_EQ(doc.Deref(tags->items[0].second)->text, "h\xC3\xA9llo");  // reached twice
    EXPECT_EQ(tags->items[1].first, 4);
    EXPECT_EQ(doc.Deref(tags->items[1].second)->text, "x");
}

// No nulls write nothing, and one null is a single byte. From 2 to 255 the count fits in one byte
// after the record kind, and from 256 it takes four bytes, lowest first. The cases sit on both
// sides of each change.
TEST(Nrbf, NullRunsUseTheShortestRecord) {
    struct Case {
        std::int32_t count;
        Bytes expected;
    };
    const std::vector<Case> cases = {
        {0, {}},
        {1, {0x0A}},
        {2, {0x0D, 0x02}},
        {255, {0x0D, 0xFF}},
        {256, {0x0E, 0x00, 0x01, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        nrbf::Writer w;
        w.Nulls(c.count);
        EXPECT_EQ(w.Bytes(), c.expected) << c.count;
    }
}

// Each byte carries seven bits of the length, lowest first, and its high bit says another follows.
// For 300 the low seven bits are 0x2C, written as 0xAC, and 300 >> 7 leaves 0x02. The pair 127 and
// 128 marks where a second byte begins.
TEST(Nrbf, StringLengthsUseSevenBitGroups) {
    const std::vector<std::pair<std::size_t, Bytes>> cases = {
        {0, {0x00}}, {127, {0x7F}}, {128, {0x80, 0x01}}, {300, {0xAC, 0x02}}};
    for (const auto& [length, prefix] : cases) {
        storage::ByteWriter w;
        w.String(std::string(length, 'a'));
        const Bytes out = w.Bytes();
        // Only the front of the output is compared, as the characters come right after the length.
        EXPECT_EQ(Bytes(out.begin(), out.begin() + static_cast<long>(prefix.size())), prefix);
        storage::ByteReader r(out);
        EXPECT_EQ(r.String().size(), length);
        EXPECT_FALSE(r.Failed());
    }
}

// Streams the parser must refuse, each with the reason it gives.
struct Hostile {
    // Also becomes the last part of the test's name, so it must be unique in the list and made of
    // letters and digits.
    const char* name;
    Bytes bytes;
    // Looked for as a part of the error, so the rest of the message may change freely.
    const char* reason;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of Hostile. Without
// it a failure would print the raw bytes of the struct.
void PrintTo(const Hostile& h, std::ostream* os) {
    *os << h.name;
}

// Both tests below run for each stream in the list, so a new entry there covers the parser and the
// view reader together.
class NrbfRefuses : public testing::TestWithParam<Hostile> {};

TEST_P(NrbfRefuses, WithAReason) {
    const nrbf::ParseResult result = nrbf::Parse(GetParam().bytes);
    EXPECT_FALSE(result.document);
    EXPECT_NE(result.error.find(GetParam().reason), std::string::npos) << result.error;
}

// The whole message is compared, not a part of it, so a change of wording in one reader has to be
// made in the other as well.
TEST_P(NrbfRefuses, TheViewReaderGivesTheSameReason) {
    nrbf::ViewReader reader;
    std::string error;
    EXPECT_EQ(reader.Read(GetParam().bytes, {}, error), nullptr);
    EXPECT_EQ(error, nrbf::Parse(GetParam().bytes).error);
}

namespace {

// Yields the header alone, naming the root's id. No end record follows, so a case must add one
// unless it is meant to fail earlier.
Bytes Header(std::int32_t root = 1) {
    nrbf::Writer w;
    w.Header(root);
    return w.Take();
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Lowest byte first: Le(7) gives 07 00 00 00 and Le(-1) gives four FF bytes. The casts are needed
// because a brace list refuses narrowing conversions.
Bytes Le(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    return {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
            static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
}

// Root class "R" with one member `m` of the given type, declared in library 2.
Bytes OneMemberClass(std::int32_t id, const nrbf::MemberType& type) {
    // Stops right after the class record, so the next bytes a case appends are read as the value
    // of m.
    nrbf::Writer w;
    w.Library(2, "L");
    const std::vector<nrbf::MemberInfo> members = {{"m", type}};
    w.ClassWithMembersAndTypes(id, "R", members, 2);
    return w.Take();
}

Bytes Nested(int depth) {
    // Root whose member holds a class record inline, which holds another, and so on.
    nrbf::Writer w;
    w.Header(1);
    w.Library(2, "L");
    const std::vector<nrbf::MemberInfo> members = {{"m", nrbf::MemberType::Class("R", 2)}};
    w.ClassWithMembersAndTypes(1, "R", members, 2);
    // Reuses the class description given with object 1, so a record adds just a new id and is
    // itself the value of the previous record's m. The ids run -10, -11 and so on, which keeps
    // them clear of 1 and 2.
    for (int i = 0; i < depth; ++i) w.ClassWithId(-(i + 10), 1);
    // One null is enough: it fills the innermost m, and that completes the objects around it in
    // turn.
    w.Nulls(1);
    w.MessageEnd();
    return w.Take();
}

// The record that closes a stream. Cases that would otherwise parse to the end carry it, so they
// fail for their own reason and not for a missing end.
const Bytes kEnd = {0x0B};

}  // namespace

// The byte after the header is the record kind, which the error gives in decimal: 0x2A is 42 and
// 0x15 is 21. HugeString claims 0x7FFFFFFF characters and then ends. NullRunOverrun puts 4 nulls
// in an array of 3. SelfCycle has object 1 refer to itself, and TwoObjectCycle goes from 1 to 3
// and back to 1. NullRunAsMember uses kind 13, which is fine inside an array but not as a member's
// value.
INSTANTIATE_TEST_SUITE_P(
    HostileStreams, NrbfRefuses,
    testing::Values(
        Hostile{"Empty", {}, "no stream header"},
        Hostile{"NotAHeader", {0x05, 0x01}, "no stream header"},
        Hostile{"ShortHeader", {0x00, 0x01, 0x00}, "ends inside"},
        Hostile{"WrongVersion", Concat({{0x00}, Le(1), Le(-1), Le(2), Le(0), kEnd}), "version"},
        Hostile{"NoEnd", Header(), "before its end record"},
        Hostile{"UnknownRecord", Concat({Header(), {0x2A}}), "unsupported record kind 42"},
        Hostile{"MethodCall", Concat({Header(), {0x15}}), "unsupported record kind 21"},
        Hostile{"MissingRoot", Concat({Header(), kEnd}), "root object is missing"},
        Hostile{"HugeString", Concat({Header(), {0x06}, Le(1), {0xFF, 0xFF, 0xFF, 0xFF, 0x07}}),
                "ends inside"},
        Hostile{"SixByteLength",
                Concat({Header(), {0x06}, Le(1), {0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0x00}}),
                "ends inside"},
        Hostile{"HugeMemberCount", Concat({Header(), {0x04}, Le(1), {0x01, 'R'}, Le(0x7FFFFFFF)}),
                "bad member count"},
        Hostile{"NegativeMemberCount", Concat({Header(), {0x04}, Le(1), {0x01, 'R'}, Le(-1)}),
                "bad member count"},
        Hostile{"UnknownMemberType",
                Concat({Header(), {0x04}, Le(1), {0x01, 'R'}, Le(1), {0x01, 'm', 0x09}}),
                "unknown member type 9"},
        Hostile{"CharPrimitive",
                Concat({Header(), {0x04}, Le(1), {0x01, 'R'}, Le(1), {0x01, 'm', 0x00, 0x03}}),
                "unsupported primitive type 3"},
        Hostile{"UndeclaredLibrary", Concat({Header(), {0x05}, Le(1), {0x01, 'R'}, Le(0), Le(7)}),
                "undeclared library 7"},
        Hostile{"LibraryTwice",
                Concat({Header(), {0x0C}, Le(2), {0x01, 'L', 0x0C}, Le(2), {0x01, 'L'}}),
                "declared twice"},
        Hostile{"NegativeArrayLength", Concat({Header(), {0x11}, Le(1), Le(-1)}),
                "bad array length"},
        Hostile{"EnormousArray",
                Concat({Header(), {0x11}, Le(1), Le(0x7FFFFFFF), {0x0E}, Le(0x7FFFFFFF), kEnd}),
                "bad array length"},
        Hostile{"NullRunOverrun", Concat({Header(), {0x11}, Le(1), Le(3), {0x0D, 0x04}, kEnd}),
                "overruns the array"},
        Hostile{"EmptyNullRun", Concat({Header(), {0x11}, Le(1), Le(3), {0x0D, 0x00}, kEnd}),
                "overruns the array"},
        Hostile{"MultiDimensional",
                Concat({Header(), {0x07}, Le(1), {0x02}, Le(2), Le(1), Le(1), {0x01}, kEnd}),
                "one-dimensional"},
        Hostile{"PrimitiveArray", Concat({Header(), {0x0F}, Le(1), Le(1), {0x08}}),
                "unsupported record kind 15"},
        Hostile{
            "Dangling",
            Concat({Header(), OneMemberClass(1, nrbf::MemberType::String()), {0x09}, Le(99), kEnd}),
            "not in the stream"},
        Hostile{"SelfCycle",
                Concat({Header(),
                        OneMemberClass(1, nrbf::MemberType::Class("R", 2)),
                        {0x09},
                        Le(1),
                        kEnd}),
                "cycle"},
        Hostile{"TwoObjectCycle",
                Concat({Header(),
                        OneMemberClass(1, nrbf::MemberType::Class("R", 2)),
                        {0x09},
                        Le(3),
                        {0x01},
                        Le(3),
                        Le(1),
                        {0x09},
                        Le(1),
                        kEnd}),
                "cycle"},
        Hostile{"DuplicateId",
                Concat({Header(), {0x06}, Le(1), {0x01, 'a', 0x06}, Le(1), {0x01, 'b'}, kEnd}),
                "defined twice"},
        Hostile{"UnknownMetadata", Concat({Header(), {0x01}, Le(1), Le(5), kEnd}),
                "unknown metadata"},
        Hostile{"IdZero", Concat({Header(0), {0x06}, Le(0), {0x01, 'a'}, kEnd}), "object id 0"},
        Hostile{
            "NullRunAsMember",
            Concat({Header(), OneMemberClass(1, nrbf::MemberType::String()), {0x0D, 0x02}, kEnd}),
            "unsupported record kind 13"},
        Hostile{"DeepNesting", Nested(40), "nested too deeply"}),
    [](const testing::TestParamInfo<Hostile>& info) { return std::string(info.param.name); });

// Together with the DeepNesting case this brackets the limit: 10 inner objects are read and 40 are
// refused.
TEST(Nrbf, NestingWithinTheLimitIsRead) {
    const nrbf::ParseResult result = nrbf::Parse(Nested(10));
    EXPECT_TRUE(result.document) << result.error;
}

TEST(Nrbf, SharedObjectsAreNotCycles) {
    // Two members referring to one string, and two lists sharing one array.
    nrbf::Writer w;
    w.Header(1);
    w.Library(2, "L");
    const std::vector<nrbf::MemberInfo> members = {{"a", nrbf::MemberType::StringArray()},
                                                   {"b", nrbf::MemberType::StringArray()}};
    w.ClassWithMembersAndTypes(1, "R", members, 2);
    // Both members name array 3. Being reached along two paths is not a cycle, since that would
    // need a path from the array back to itself, and an empty array has none.
    w.MemberReference(3);
    w.MemberReference(3);
    w.ArraySingleString(3, 0);
    w.MessageEnd();
    const nrbf::ParseResult result = nrbf::Parse(w.Bytes());
    EXPECT_TRUE(result.document) << result.error;
}

TEST(Nrbf, IgnoresBytesAfterTheEnd) {
    Bytes bytes = SampleStream();
    // The same byte is refused as a record kind within a stream, so success here shows that
    // reading stops at the end record.
    bytes.push_back(0x2A);
    EXPECT_TRUE(nrbf::Parse(bytes).document);
}

TEST(Nrbf, RefusesStreamsOverTheSizeLimit) {
    nrbf::Limits limits;
    // The header alone takes 17 bytes, one for the kind and four numbers of four bytes, so the
    // sample is sure to be over. It parses under the default limits, which leaves the size as the
    // only reason to refuse it.
    limits.maxInputBytes = 16;
    const nrbf::ParseResult result = nrbf::Parse(SampleStream(), limits);
    EXPECT_FALSE(result.document);
    EXPECT_NE(result.error.find("larger than"), std::string::npos);
}
