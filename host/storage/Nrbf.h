#pragma once

// The binary record format of the reference runtime's object serializer (MS-NRBF): the pieces
// to write a record graph exactly as that serializer lays it out, and a strict, bounded parser
// that turns a stream into a plain graph of classes, strings and arrays. Nothing here creates
// a type named by a stream; callers check the graph against the shape they expect.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/storage/ByteIo.h"

namespace storage::nrbf {

enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
    None = 0,
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

// The declared type of a class member or of array elements.
struct MemberType {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::None;  // Primitive, PrimitiveArray
    std::string className;                          // SystemClass, Class
    std::int32_t libraryId = 0;                     // Class

    static MemberType Primitive(PrimitiveType type) { return {BinaryType::Primitive, type, {}, 0}; }
    static MemberType Int32() { return Primitive(PrimitiveType::Int32); }
    static MemberType Bool() { return Primitive(PrimitiveType::Boolean); }
    static MemberType String() { return {BinaryType::String, PrimitiveType::None, {}, 0}; }
    static MemberType StringArray() {
        return {BinaryType::StringArray, PrimitiveType::None, {}, 0};
    }
    static MemberType SystemClass(std::string name) {
        return {BinaryType::SystemClass, PrimitiveType::None, std::move(name), 0};
    }
    static MemberType Class(std::string name, std::int32_t libraryId) {
        return {BinaryType::Class, PrimitiveType::None, std::move(name), libraryId};
    }
};

struct MemberInfo {
    std::string name;
    MemberType type;
};

// Emits records. The caller decides the graph walk and the object ids.
class Writer {
  public:
    void Header(std::int32_t rootId, std::int32_t headerId = -1);
    void Library(std::int32_t id, std::string_view name);
    void ClassWithMembersAndTypes(std::int32_t id, std::string_view name,
                                  std::span<const MemberInfo> members, std::int32_t libraryId);
    void SystemClassWithMembersAndTypes(std::int32_t id, std::string_view name,
                                        std::span<const MemberInfo> members);
    void ClassWithId(std::int32_t id, std::int32_t metadataId);
    void ObjectString(std::int32_t id, std::string_view text);
    void MemberReference(std::int32_t id);
    // A run of null members or array slots, in the shortest record kind (none for zero).
    void Nulls(std::int32_t count);
    void ArraySingleString(std::int32_t id, std::int32_t length);
    // A one-dimensional, zero-based array whose elements are records (classes, strings).
    void BinaryArraySingle(std::int32_t id, std::int32_t length, const MemberType& elementType);
    void MessageEnd();

    void Int32(std::int32_t value) { out_.Int32(value); }
    void Bool(bool value) { out_.Bool(value); }

    const std::vector<std::uint8_t>& Bytes() const { return out_.Bytes(); }
    std::vector<std::uint8_t> Take() { return out_.Take(); }
    void Reserve(std::size_t size) { out_.Reserve(size); }

  private:
    void ClassInfo(std::int32_t id, std::string_view name, std::span<const MemberInfo> members);
    void TypeInfo(const MemberType& type);

    ByteWriter out_;
};

// --- Parsed graph ---

// Object ids to positions. Writers count ids up from 1 (the runtime's own objects down from
// -1), so small ids sit in tables (grown to the largest seen, at most kDirect entries each) and
// only others go to a hash map.
class IdIndex {
  public:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    // False when `id` is already there.
    bool Add(std::int32_t id, std::size_t position) {
        if (id > 0 && static_cast<std::size_t>(id) < direct_.size()) {
            std::size_t& slot = direct_[static_cast<std::size_t>(id)];
            if (slot != 0) return false;
            slot = position + 1;
            return true;
        }
        return AddGrowing(id, position);
    }
    // The position of `id`, or kNone.
    std::size_t Find(std::int32_t id) const {
        if (id > 0 && id < kDirect) {
            const auto slot = static_cast<std::size_t>(id);
            return slot < direct_.size() ? direct_[slot] - 1 : kNone;  // 0 - 1 is kNone
        }
        if (id < 0 && id > -kDirect) {
            const auto slot = static_cast<std::size_t>(-id);
            return slot < negative_.size() ? negative_[slot] - 1 : kNone;
        }
        return FindOther(id);
    }
    // Forgets every id; keeps the room it has for the next stream (unless a large one grew it).
    void Clear();

  private:
    bool AddGrowing(std::int32_t id, std::size_t position);
    std::size_t FindOther(std::int32_t id) const;

    static constexpr std::int32_t kDirect = 1 << 16;
    std::vector<std::size_t> direct_;    // position + 1; 0 for none
    std::vector<std::size_t> negative_;  // the same for -id
    std::unordered_map<std::int32_t, std::size_t> others_;
};

struct Value {
    enum class Kind : std::uint8_t { Null, Primitive, Reference };
    Kind kind = Kind::Null;
    PrimitiveType primitive = PrimitiveType::None;
    std::uint64_t bits = 0;  // little-endian raw value of a primitive
    std::int32_t id = 0;     // Reference

    bool IsNull() const { return kind == Kind::Null; }
    bool IsInt32() const { return kind == Kind::Primitive && primitive == PrimitiveType::Int32; }
    bool IsBool() const { return kind == Kind::Primitive && primitive == PrimitiveType::Boolean; }
    std::int32_t AsInt32() const {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
    }
    bool AsBool() const { return bits != 0; }
};

struct ClassMetadata {
    std::string name;
    std::int32_t libraryId = 0;  // 0 for the runtime's own classes
    std::vector<MemberInfo> members;

    // Index of the member with this name, or -1. `expected` is where a writer of the usual
    // layout puts it, looked at first.
    int MemberIndex(std::string_view memberName, std::size_t expected = 0) const;
};

struct Object {
    enum class Kind : std::uint8_t { Class, String, Array };
    Kind kind = Kind::Class;
    std::int32_t id = 0;
    // Class
    std::size_t metadata = 0;
    std::vector<Value> values;
    // String
    std::string text;
    // Array: declared element type, length, and the slots that are not null.
    MemberType elementType;
    std::int32_t length = 0;
    std::vector<std::pair<std::int32_t, Value>> items;
};

struct Limits {
    std::size_t maxInputBytes = std::size_t{1} << 20;
    std::int32_t maxArrayLength = 1 << 20;
    std::int32_t maxMembers = 1024;
    int maxDepth = 16;  // nesting of records written inside other records
};

class Document {
  public:
    std::int32_t rootId = 0;
    std::vector<Object> objects;
    std::vector<ClassMetadata> metadata;
    std::unordered_map<std::int32_t, std::string> libraries;

    const Object* Find(std::int32_t id) const;
    const Object* Root() const { return Find(rootId); }
    // The object a value refers to, or nullptr for a null or a primitive.
    const Object* Deref(const Value& value) const;
    const ClassMetadata& MetadataOf(const Object& object) const {
        return metadata[object.metadata];
    }

  private:
    friend class Parser;
    IdIndex index_;
};

struct ParseResult {
    std::optional<Document> document;
    std::string error;  // why the stream was refused, with the byte offset
};

// Size of a primitive stored as raw bytes; 0 for the kinds the readers refuse (Char is
// variable-length UTF-8, Decimal a string) and for unknown codes.
constexpr std::size_t PrimitiveSize(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
            return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
        default:
            return 0;
    }
}

// Reads one serialized graph. Refuses unknown or unsupported record kinds, lengths and counts
// beyond the bytes left or the limits, duplicate or dangling ids, and cycles reachable from
// the root. Bytes after the message end are ignored, as the runtime does.
ParseResult Parse(std::span<const std::uint8_t> bytes, const Limits& limits = {});

}  // namespace storage::nrbf
