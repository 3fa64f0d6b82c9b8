/*
 * Writes record graphs as bytes and reads such bytes back into a Document. Each public Writer
 * method appends one record, or a fragment of one, to a shared buffer, so the caller's order of
 * calls is the layout. Parser works in two passes: ParseStream reads records into doc_ and indexes
 * them by id, then Resolve checks the references, which can point forward and so cannot be checked
 * while reading. A failure in either pass is kept as one message, and the Document is handed over
 * only when both succeed.
 */
#include "host/storage/Nrbf.h"

#include <algorithm>
#include <string>

namespace storage::nrbf {

// --- Writer ---

void Writer::Header(std::int32_t rootId, std::int32_t headerId) {
    // Has to come first: ParseStream refuses a stream whose first byte is another kind. The object
    // `rootId` names may be written at any later point, but it must exist by the end or Resolve
    // reports a missing root.
    out_.Byte(static_cast<std::uint8_t>(RecordType::SerializedStreamHeader));
    out_.Int32(rootId);
    out_.Int32(headerId);
    out_.Int32(1);  // major version
    out_.Int32(0);  // minor version
}

// Goes out before the first class or member type that names `id`, since the parser looks libraries
// up as it reads. Id 0 is not usable here: it marks a class without a library, and ParseLibrary
// refuses it.
void Writer::Library(std::int32_t id, std::string_view name) {
    out_.Byte(static_cast<std::uint8_t>(RecordType::BinaryLibrary));
    out_.Int32(id);
    out_.String(name);
}

// The part shared by both class records that spell out their layout. ParseClass reads the same
// sequence back: id, name, count, names, kinds, type information.
void Writer::ClassInfo(std::int32_t id, std::string_view name,
                       std::span<const MemberInfo> members) {
    out_.Int32(id);
    out_.String(name);
    out_.Int32(static_cast<std::int32_t>(members.size()));
    for (const MemberInfo& m : members) out_.String(m.name);
    // Every member's kind first, then the extra type information of those that carry some.
    for (const MemberInfo& m : members) out_.Byte(static_cast<std::uint8_t>(m.type.binaryType));
    for (const MemberInfo& m : members) TypeInfo(m.type);
}

// Writes what the kind byte alone cannot tell. An Int32 member has kind 0 in the run of kinds and
// adds its primitive code 8 here; a String member has kind 1 and adds nothing.
void Writer::TypeInfo(const MemberType& type) {
    switch (type.binaryType) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            out_.Byte(static_cast<std::uint8_t>(type.primitive));
            break;
        case BinaryType::SystemClass:
            out_.String(type.className);
            break;
        case BinaryType::Class:
            out_.String(type.className);
            out_.Int32(type.libraryId);
            break;
        default:
            break;
    }
}

// The caller writes the member values right after this, in the order of `members`: primitives as
// bare Int32 or Bool, everything else as a record.
void Writer::ClassWithMembersAndTypes(std::int32_t id, std::string_view name,
                                      std::span<const MemberInfo> members, std::int32_t libraryId) {
    out_.Byte(static_cast<std::uint8_t>(RecordType::ClassWithMembersAndTypes));
    ClassInfo(id, name, members);
    out_.Int32(libraryId);
}

void Writer::SystemClassWithMembersAndTypes(std::int32_t id, std::string_view name,
                                            std::span<const MemberInfo> members) {
    out_.Byte(static_cast<std::uint8_t>(RecordType::SystemClassWithMembersAndTypes));
    ClassInfo(id, name, members);
}

// `metadataId` is the id of an earlier object whose own record spelled out the members. The id of
// an object that was itself written with ClassWithId does not work, as the parser registers no
// layout under it.
void Writer::ClassWithId(std::int32_t id, std::int32_t metadataId) {
    out_.Byte(static_cast<std::uint8_t>(RecordType::ClassWithId));
    out_.Int32(id);
    out_.Int32(metadataId);
}

// Defines the string under `id`. To use it again, write a MemberReference to that id; a second
// definition is refused when read.
void Writer::ObjectString(std::int32_t id, std::string_view text) {
    out_.Byte(static_cast<std::uint8_t>(RecordType::BinaryObjectString));
    out_.Int32(id);
    out_.String(text);
}

void Writer::MemberReference(std::int32_t id) {
    out_.Byte(static_cast<std::uint8_t>(RecordType::MemberReference));
    out_.Int32(id);
}

// A count of 1 takes one byte and 255 takes two, the largest count the byte form can hold. From
// 256 on, the count is a full Int32.
void Writer::Nulls(std::int32_t count) {
    if (count <= 0) return;
    if (count == 1) {
        out_.Byte(static_cast<std::uint8_t>(RecordType::ObjectNull));
    } else if (count < 256) {
        out_.Byte(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256));
        out_.Byte(static_cast<std::uint8_t>(count));
    } else {
        out_.Byte(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple));
        out_.Int32(count);
    }
}

// The caller still owes the elements, as string records, references or runs of nulls that together
// fill exactly `length` slots. The element type is not written, since the record kind implies it.
void Writer::ArraySingleString(std::int32_t id, std::int32_t length) {
    out_.Byte(static_cast<std::uint8_t>(RecordType::ArraySingleString));
    out_.Int32(id);
    out_.Int32(length);
}

void Writer::BinaryArraySingle(std::int32_t id, std::int32_t length,
                               const MemberType& elementType) {
    out_.Byte(static_cast<std::uint8_t>(RecordType::BinaryArray));
    out_.Int32(id);
    out_.Byte(0);   // single dimension, zero-based
    out_.Int32(1);  // rank
    out_.Int32(length);
    out_.Byte(static_cast<std::uint8_t>(elementType.binaryType));
    TypeInfo(elementType);
}

// ParseStream returns at this byte and reports a stream that ends without it.
void Writer::MessageEnd() {
    out_.Byte(static_cast<std::uint8_t>(RecordType::MessageEnd));
}

// --- Graph ---

int ClassMetadata::MemberIndex(std::string_view memberName, std::size_t expected) const {
    // The bound is tested first, so an `expected` beyond the members falls through to the scan. If
    // a name occurs twice, a match at `expected` wins, otherwise the first one does.
    if (expected < members.size() && members[expected].name == memberName)
        return static_cast<int>(expected);
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (members[i].name == memberName) return static_cast<int>(i);
    }
    return -1;
}

namespace {

// Puts `position` at `slot` of a direct table, growing it by doubling up to `limit`.
bool AddDirect(std::vector<std::size_t>& table, std::size_t slot, std::size_t position,
               std::size_t limit) {
    // Callers pass a slot below `limit`, so the cap never cuts the table short of it. From an
    // empty table, slot 5 gives 6 entries, then slot 6 gives 12. New entries are 0, meaning free.
    if (slot >= table.size())
        table.resize(std::min(std::max(slot + 1, table.size() * 2), limit), 0);
    // Positions are stored plus one, so position 0 is stored as 1 and cannot be mistaken for a
    // free entry.
    if (table[slot] != 0) return false;
    table[slot] = position + 1;
    return true;
}

// Swapping with an empty vector gives the memory back, which clear() would not do. Smaller tables
// keep their size and are zeroed, so the next ids find their slots without growing them.
void ClearDirect(std::vector<std::size_t>& table) {
    if (table.size() > 4096) {
        std::vector<std::size_t>().swap(table);
    } else {
        std::fill(table.begin(), table.end(), 0);
    }
}

}  // namespace

// Takes over from Add when the id is not inside the present direct table. The ranges must stay the
// same as in Find, or an id would be stored in one place and looked for in another. Id -3 goes to
// negative_[3], while 0 and ids from 65536 up or -65536 down go to the map. The lower bound also
// keeps the most negative integer away from `-id`, which would overflow.
bool IdIndex::AddGrowing(std::int32_t id, std::size_t position) {
    const auto limit = static_cast<std::size_t>(kDirect);
    if (id > 0 && id < kDirect)
        return AddDirect(direct_, static_cast<std::size_t>(id), position, limit);
    if (id < 0 && id > -kDirect)
        return AddDirect(negative_, static_cast<std::size_t>(-id), position, limit);
    return others_.emplace(id, position).second;
}

void IdIndex::Clear() {
    ClearDirect(direct_);
    ClearDirect(negative_);
    others_.clear();
}

std::size_t IdIndex::FindOther(std::int32_t id) const {
    const auto it = others_.find(id);
    return it == others_.end() ? kNone : it->second;
}

// The pointer leads into `objects`, so adding to that vector may invalidate it.
const Object* Document::Find(std::int32_t id) const {
    const std::size_t at = index_.Find(id);
    return at == IdIndex::kNone ? nullptr : &objects[at];
}

// In a document that came from Parse, each reference has been checked, so nullptr here means the
// value is not a reference.
const Object* Document::Deref(const Value& value) const {
    return value.kind == Value::Kind::Reference ? Find(value.id) : nullptr;
}

// --- Parser ---

class Parser {
  public:
    // Keeps views of the caller's bytes, which must therefore outlive the parser.
    Parser(std::span<const std::uint8_t> bytes, const Limits& limits)
        : bytes_(bytes), in_(bytes), limits_(limits) {
        // Room for a save's few dozen objects; a larger graph grows it.
        doc_.objects.reserve(64);
        doc_.metadata.reserve(16);
    }

    // Meant for one call per parser, because success moves doc_ out.
    ParseResult Run() {
        ParseResult result;
        if (in_.Left() > limits_.maxInputBytes) {
            result.error =
                "stream is larger than " + std::to_string(limits_.maxInputBytes) + " bytes";
            return result;
        }
        // Resolve needs the complete graph, so it runs only after the end record has been reached.
        if (ParseStream() && Resolve()) {
            result.document = std::move(doc_);
        } else {
            result.error = error_.empty() ? "malformed stream" : error_;
        }
        return result;
    }

  private:
    // Keeps the first message, so a caller higher up that also fails cannot cover the cause. The
    // offset is where the most recently begun record starts, not the exact byte that was wrong.
    // Returns false so that callers can write `return Fail(...)`.
    bool Fail(const std::string& what) {
        if (error_.empty()) error_ = what + " at byte " + std::to_string(recordStart_);
        in_.Fail();
        return false;
    }

    bool Truncated() { return Fail("stream ends inside a record"); }

    bool ParseStream() {
        recordStart_ = in_.Position();
        if (in_.Byte() != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader) ||
            in_.Failed()) {
            return Fail("no stream header");
        }
        doc_.rootId = in_.Int32();
        in_.Int32();  // header id: no headers are read
        const std::int32_t major = in_.Int32();
        const std::int32_t minor = in_.Int32();
        if (in_.Failed()) return Truncated();
        if (major != 1 || minor != 0) return Fail("unsupported format version");
        for (;;) {
            recordStart_ = in_.Position();
            const std::uint8_t kind = in_.Byte();
            if (in_.Failed()) return Fail("stream ends before its end record");
            if (kind == static_cast<std::uint8_t>(RecordType::MessageEnd)) return true;
            if (kind == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
                if (!ParseLibrary()) return false;
                continue;
            }
            // Nothing holds a top-level object, so its reference is dropped; the object stays
            // reachable through its id in the index.
            Value ignored;
            if (!ParseObjectRecord(kind, 0, ignored)) return false;
        }
    }

    // Called both between top-level records and in front of a member's or element's record, as a
    // library may be declared in either place.
    bool ParseLibrary() {
        const std::int32_t id = in_.Int32();
        std::string name = in_.String();
        if (in_.Failed()) return Truncated();
        // 0 stands for "no library" in ClassMetadata, so a library with that id could not be told
        // from none.
        if (id == 0) return Fail("library id 0");
        if (!doc_.libraries.emplace(id, std::move(name)).second) {
            return Fail("library id " + std::to_string(id) + " declared twice");
        }
        return true;
    }

    // A record that defines an object: a class, a string or an array. `out` refers to it.
    bool ParseObjectRecord(std::uint8_t kind, int depth, Value& out) {
        // Top-level records have depth 0 and each record written inside another adds 1. This
        // bounds the recursion through ParseClass, ParseArray and ParseMemberValue: with the
        // default limit, depth 16 is read and 17 refused.
        if (depth > limits_.maxDepth) return Fail("records nested too deeply");
        switch (static_cast<RecordType>(kind)) {
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
                return ParseClass(static_cast<RecordType>(kind), depth, out);
            case RecordType::BinaryObjectString:
                return ParseString(out);
            case RecordType::BinaryArray:
            case RecordType::ArraySingleString:
                return ParseArray(static_cast<RecordType>(kind), depth, out);
            // Class records without type information end up here, as do a null or a reference
            // standing at the top level.
            default:
                return Fail("unsupported record kind " + std::to_string(kind));
        }
    }

    // Called once an object is completely read, so nested objects are stored before the one around
    // them: a class 1 holding an inline string 2 gives objects[0] with id 2 and objects[1] with id
    // 1. The root is therefore found by id, not by position.
    bool AddObject(Object&& object, Value& out) {
        if (object.id == 0) return Fail("object id 0");
        // The index entry is made before the push, while size() is still the position the object
        // is about to take.
        if (!doc_.index_.Add(object.id, doc_.objects.size())) {
            return Fail("object id " + std::to_string(object.id) + " defined twice");
        }
        out = Value{Value::Kind::Reference, PrimitiveType::None, 0, object.id};
        doc_.objects.push_back(std::move(object));
        return true;
    }

    bool ParseString(Value& out) {
        Object object;
        object.kind = Object::Kind::String;
        object.id = in_.Int32();
        object.text = in_.String();
        if (in_.Failed()) return Truncated();
        return AddObject(std::move(object), out);
    }

    // Reads back what Writer::TypeInfo adds for one kind, for class members and array elements
    // alike.
    bool ParseMemberType(BinaryType kind, MemberType& type) {
        type.binaryType = kind;
        switch (kind) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: {
                type.primitive = static_cast<PrimitiveType>(in_.Byte());
                if (in_.Failed()) return Truncated();
                // A primitive without a fixed size is refused at its declaration, so
                // ParseMemberValue can rely on a size that is not 0.
                if (PrimitiveSize(type.primitive) == 0) {
                    return Fail("unsupported primitive type " +
                                std::to_string(static_cast<int>(type.primitive)));
                }
                return true;
            }
            case BinaryType::SystemClass:
                type.className = in_.String();
                return in_.Failed() ? Truncated() : true;
            case BinaryType::Class:
                type.className = in_.String();
                type.libraryId = in_.Int32();
                if (in_.Failed()) return Truncated();
                if (doc_.libraries.count(type.libraryId) == 0) {
                    return Fail("undeclared library " + std::to_string(type.libraryId));
                }
                return true;
            case BinaryType::String:
            case BinaryType::Object:
            case BinaryType::ObjectArray:
            case BinaryType::StringArray:
                return true;
        }
        // Both callers check the range of the kind byte before the cast; this return covers any
        // value outside the enum.
        return Fail("unknown member type " + std::to_string(static_cast<int>(kind)));
    }

    // Finds the layout first, either an earlier one by id or a new one from the stream, then reads
    // one value per member in the layout's order.
    bool ParseClass(RecordType kind, int depth, Value& out) {
        Object object;
        object.kind = Object::Kind::Class;
        object.id = in_.Int32();
        if (kind == RecordType::ClassWithId) {
            const std::int32_t metadataId = in_.Int32();
            if (in_.Failed()) return Truncated();
            // Maps the id of the object that spelled out a layout to its place in doc_.metadata.
            // If object 5 brought the layout, a ClassWithId record with ids 9 and 5 makes object 9
            // with the same members.
            const std::size_t at = metadataByObject_.Find(metadataId);
            if (at == IdIndex::kNone) {
                return Fail("class refers to unknown metadata " + std::to_string(metadataId));
            }
            object.metadata = at;
        } else {
            ClassMetadata meta;
            meta.name = in_.String();
            const std::int32_t count = in_.Int32();
            if (in_.Failed()) return Truncated();
            // Each member needs at least a one-byte name and a one-byte kind.
            if (count < 0 || count > limits_.maxMembers ||
                static_cast<std::size_t>(count) * 2 > in_.Left()) {
                return Fail("bad member count " + std::to_string(count));
            }
            // Memory is taken only after the check above: a count of 500 with 600 bytes left is
            // already refused, because it needs 1000.
            meta.members.resize(static_cast<std::size_t>(count));
            for (MemberInfo& m : meta.members) m.name = in_.String();
            // The kinds come as a run of bytes, already counted against what is left.
            const std::size_t kindsAt = in_.Position();
            // Steps over the kinds so that in_ stands at the type information behind them. The
            // loop then takes kind i from the view and its extra information from in_.
            if (!in_.Skip(static_cast<std::size_t>(count))) return Truncated();
            const std::span<const std::uint8_t> kinds =
                bytes_.subspan(kindsAt, static_cast<std::size_t>(count));
            for (std::size_t i = 0; i < kinds.size(); ++i) {
                if (kinds[i] > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
                    return Fail("unknown member type " + std::to_string(kinds[i]));
                }
                if (!ParseMemberType(static_cast<BinaryType>(kinds[i]), meta.members[i].type)) {
                    return false;
                }
            }
            if (kind == RecordType::ClassWithMembersAndTypes) {
                meta.libraryId = in_.Int32();
                if (in_.Failed()) return Truncated();
                if (meta.libraryId == 0 || doc_.libraries.count(meta.libraryId) == 0) {
                    return Fail("undeclared library " + std::to_string(meta.libraryId));
                }
            }
            // Registered before the values are read, so an object nested in this one can already
            // reuse the layout by id.
            if (!metadataByObject_.Add(object.id, doc_.metadata.size())) {
                return Fail("object id " + std::to_string(object.id) + " defined twice");
            }
            object.metadata = doc_.metadata.size();
            doc_.metadata.push_back(std::move(meta));
        }
        // Indexed afresh for each member: parsing nested records may grow the metadata table.
        const std::size_t metaIndex = object.metadata;
        const std::size_t count = doc_.metadata[metaIndex].members.size();
        // `object` is a local, so the values passed on by reference below stay put while nested
        // records grow doc_.
        object.values.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const MemberType& declared = doc_.metadata[metaIndex].members[i].type;
            if (!ParseMemberValue(declared.binaryType, declared.primitive, depth, object.values[i]))
                return false;
        }
        return AddObject(std::move(object), out);
    }

    // Takes the two fields it reads by value: `declared` may live in a table that nested
    // records grow.
    bool ParseMemberValue(BinaryType binaryType, PrimitiveType primitive, int depth, Value& out) {
        // A primitive has no record kind in front, just its raw bytes: an Int32 member holding 42
        // is 2A 00 00 00 and gives bits 42.
        if (binaryType == BinaryType::Primitive) {
            const std::size_t size = PrimitiveSize(primitive);
            out.kind = Value::Kind::Primitive;
            out.primitive = primitive;
            out.bits = in_.Fixed(size);
            return in_.Failed() ? Truncated() : true;
        }
        // Goes round again only after a library record. The record found is not compared with the
        // declared kind, so a member declared String can come back as a reference to a class;
        // callers have to check what they get.
        for (;;) {
            recordStart_ = in_.Position();
            const std::uint8_t kind = in_.Byte();
            if (in_.Failed()) return Truncated();
            switch (static_cast<RecordType>(kind)) {
                case RecordType::BinaryLibrary:
                    if (!ParseLibrary()) return false;
                    continue;  // the library precedes the record that needs it
                case RecordType::MemberReference:
                    // The target may come later in the stream, so whether it exists is left to
                    // Resolve.
                    out = Value{Value::Kind::Reference, PrimitiveType::None, 0, in_.Int32()};
                    if (in_.Failed()) return Truncated();
                    if (out.id == 0) return Fail("reference to id 0");
                    return true;
                case RecordType::ObjectNull:
                    out = Value{};
                    return true;
                default:
                    // The nested object is stored on its own and `out` becomes a reference to it,
                    // so inline and referenced objects look the same to a reader of the graph.
                    return ParseObjectRecord(kind, depth + 1, out);
            }
        }
    }

    bool ParseArray(RecordType kind, int depth, Value& out) {
        Object object;
        object.kind = Object::Kind::Array;
        object.id = in_.Int32();
        if (kind == RecordType::ArraySingleString) {
            object.elementType = MemberType::String();
            object.length = in_.Int32();
            if (in_.Failed()) return Truncated();
        } else {
            const std::uint8_t arrayKind = in_.Byte();
            const std::int32_t rank = in_.Int32();
            if (in_.Failed()) return Truncated();
            if (arrayKind != 0 || rank != 1) return Fail("only one-dimensional arrays are read");
            object.length = in_.Int32();
            const std::uint8_t elementKind = in_.Byte();
            if (in_.Failed()) return Truncated();
            if (elementKind > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
                return Fail("unknown element type " + std::to_string(elementKind));
            }
            if (!ParseMemberType(static_cast<BinaryType>(elementKind), object.elementType)) {
                return false;
            }
            // The loop below expects a record kind at the start of each element, which raw
            // primitives do not have.
            if (object.elementType.binaryType == BinaryType::Primitive) {
                return Fail("arrays of primitives are not read");
            }
        }
        // Not compared with the bytes left, since a single null run of a few bytes can fill a huge
        // array. No memory is reserved from the length either; only items that are not null take
        // room.
        if (object.length < 0 || object.length > limits_.maxArrayLength) {
            return Fail("bad array length " + std::to_string(object.length));
        }
        std::int32_t slot = 0;
        while (slot < object.length) {
            recordStart_ = in_.Position();
            // Only peeked at, because a byte that starts no null run must still be there for
            // ParseMemberValue.
            const std::uint8_t next = in_.Peek();
            if (in_.Failed()) return Truncated();
            std::int64_t nulls = 0;
            bool nullRun = true;
            switch (static_cast<RecordType>(next)) {
                case RecordType::ObjectNull:
                    in_.Byte();
                    nulls = 1;
                    break;
                case RecordType::ObjectNullMultiple256:
                    in_.Byte();
                    nulls = in_.Byte();
                    break;
                case RecordType::ObjectNullMultiple:
                    in_.Byte();
                    nulls = in_.Int32();
                    break;
                default:
                    nullRun = false;
                    break;
            }
            if (in_.Failed()) return Truncated();
            if (nullRun) {
                // With length 10 and slot 7, a run of 3 is accepted and 4 refused. The bound also
                // keeps the addition to `slot` from overflowing.
                if (nulls < 1 || nulls > object.length - slot) {
                    return Fail("null run of " + std::to_string(nulls) + " overruns the array");
                }
                slot += static_cast<std::int32_t>(nulls);
                continue;
            }
            Value item;
            if (!ParseMemberValue(object.elementType.binaryType, object.elementType.primitive,
                                  depth, item))
                return false;
            // A null can still arrive here when a library record stands before it, hiding it from
            // the peek. Slots only rise, so `items` is sorted by slot.
            if (!item.IsNull()) object.items.emplace_back(slot, item);
            ++slot;
        }
        return AddObject(std::move(object), out);
    }

    // Every reference must land on an object, and no object may reach itself.
    bool Resolve() {
        // Errors from here on concern the whole graph, so they carry the offset just past the end
        // record.
        recordStart_ = in_.Position();
        if (doc_.Find(doc_.rootId) == nullptr) return Fail("root object is missing");
        const auto edges = [&](const Object& o, auto&& visit) {
            if (o.kind == Object::Kind::Class) {
                for (const Value& v : o.values) visit(v);
            } else if (o.kind == Object::Kind::Array) {
                for (const auto& [slot, v] : o.items) visit(v);
            }
        };
        // Covers each object, even those the root does not reach; the cycle walk below sees only
        // what the root reaches.
        for (const Object& o : doc_.objects) {
            bool dangling = false;
            edges(o, [&](const Value& v) {
                if (v.kind == Value::Kind::Reference && doc_.Find(v.id) == nullptr) {
                    dangling = true;
                }
            });
            if (dangling) return Fail("reference to an object that is not in the stream");
        }
        // Iterative depth-first walk from the root; grey marks the current path.
        enum : std::uint8_t { White, Grey, Black };
        std::vector<std::uint8_t> colour(doc_.objects.size(), White);
        // `object` is a position in doc_.objects and `next` the child to look at when the walk
        // comes back to this frame.
        struct Frame {
            std::size_t object;
            std::size_t next;
        };
        // A chain of references can be as long as the object list, since maxDepth limits only
        // inline nesting. An explicit stack keeps such a chain off the call stack.
        std::vector<Frame> stack;
        const auto indexOf = [&](std::int32_t id) { return doc_.index_.Find(id); };
        // False means there are no more children. Nulls and primitives yield id 0, which AddObject
        // lets no object have, so the walk can skip them.
        const auto childAt = [&](const Object& o, std::size_t k, std::int32_t& id) {
            const Value* v = nullptr;
            if (o.kind == Object::Kind::Class && k < o.values.size()) v = &o.values[k];
            if (o.kind == Object::Kind::Array && k < o.items.size()) v = &o.items[k].second;
            if (v == nullptr) return false;
            id = v->kind == Value::Kind::Reference ? v->id : 0;
            return true;
        };
        const std::size_t root = indexOf(doc_.rootId);
        colour[root] = Grey;
        stack.push_back({root, 0});
        while (!stack.empty()) {
            Frame& top = stack.back();
            std::int32_t childId = 0;
            if (!childAt(doc_.objects[top.object], top.next, childId)) {
                colour[top.object] = Black;
                stack.pop_back();
                continue;
            }
            // Advanced before the push below, which may move the stack's storage and leave `top`
            // dangling.
            ++top.next;
            if (childId == 0) continue;
            const std::size_t child = indexOf(childId);
            // With 1 → 2 → 1, object 1 is still grey when 2 points back to it, so the stream is
            // refused. An object shared by two parents is black at the second visit and passes.
            if (colour[child] == Grey) return Fail("the object graph has a cycle");
            if (colour[child] == White) {
                colour[child] = Grey;
                stack.push_back({child, 0});
            }
        }
        return true;
    }

    std::span<const std::uint8_t> bytes_;
    ByteReader in_;
    Limits limits_;
    Document doc_;
    // Layouts only, keyed by the object that spelled them out; doc_.index_ holds all objects.
    IdIndex metadataByObject_;
    std::string error_;
    std::size_t recordStart_ = 0;
};

// Each call has its own parser, so calls share no state. The document owns its strings, and
// `bytes` may be released once this returns.
ParseResult Parse(std::span<const std::uint8_t> bytes, const Limits& limits) {
    return Parser(bytes, limits).Run();
}

}  // namespace storage::nrbf
