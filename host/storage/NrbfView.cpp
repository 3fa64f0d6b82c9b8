/*
 * Reads an object graph in .NET's binary serialization format into flat tables rather than
 * separately allocated nodes. ViewReader::Read clears the tables, runs a ViewParser over the bytes
 * and, on success, remembers the new class layouts so that later reads can match them by comparing
 * bytes. The parser passes over the stream once, recursing into nested records, then turns table
 * positions into spans and checks references and loops. Its Cursor does the bounded reading and
 * stays failed after the first bad read. The view points into the input, the reader's tables and
 * the remembered layouts, so it lasts until the next Read at most.
 */
#include "host/storage/NrbfView.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "host/storage/Utf8.h"

namespace storage::nrbf {

namespace {

// ByteReader's bounded reads, to the letter, but inline: a save is mostly four-byte numbers and
// one-byte tags, and a call for each cost more than the reading.
class Cursor {
  public:
    explicit Cursor(std::span<const std::uint8_t> data) : data_(data) {}

    bool Failed() const { return failed_; }
    // Zero once failed, so a size check against what is left also refuses a count that came from a
    // failed read.
    std::size_t Left() const { return failed_ ? 0 : data_.size() - pos_; }
    std::size_t Position() const { return pos_; }
    void Fail() { failed_ = true; }

    // A failed read gives 0, which is also a legal value, so callers have to ask Failed(). As
    // failure sticks, they may do several reads in a row and ask once at the end.
    std::uint8_t Byte() {
        if (!Need(1)) return 0;
        return data_[pos_++];
    }
    // Leaves the position alone, which lets the array reader look at a record's tag and still hand
    // the whole record to ParseMemberValue.
    std::uint8_t Peek() {
        if (!Need(1)) return 0;
        return data_[pos_];
    }
    // Reads a little-endian number of 1 to 8 bytes, zero-extended into 64 bits. A negative number
    // is not sign-extended here: the two bytes FF FF give 65535, and whoever uses the bits has to
    // apply the type.
    std::uint64_t Fixed(std::size_t size) {
        if (size == 0 || size > 8 || !Need(size)) {
            failed_ = true;
            return 0;
        }
        std::uint64_t value = 0;
        if constexpr (std::endian::native == std::endian::little) {
            switch (size) {  // fixed sizes, so each copy is one load
                case 1:
                    value = data_[pos_];
                    break;
                case 2: {
                    std::uint16_t v;
                    std::memcpy(&v, data_.data() + pos_, 2);
                    value = v;
                    break;
                }
                case 4: {
                    std::uint32_t v;
                    std::memcpy(&v, data_.data() + pos_, 4);
                    value = v;
                    break;
                }
                case 8:
                    std::memcpy(&value, data_.data() + pos_, 8);
                    break;
                default:
                    // Odd sizes such as 3 fill the low bytes of value; the rest are zero already
                    // from its initialisation.
                    std::memcpy(&value, data_.data() + pos_, size);
                    break;
            }
        } else {
            for (std::size_t i = 0; i < size; ++i) {
                // The bytes 2C 01 give 0x2C | (0x01 << 8) = 300, the same as the copy gives on a
                // little-endian machine.
                value |= static_cast<std::uint64_t>(data_[pos_ + i]) << (8 * i);
            }
        }
        pos_ += size;
        return value;
    }
    std::int32_t Int32() {
        if (!Need(4)) return 0;
        std::uint32_t value = 0;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&value, data_.data() + pos_, 4);
        } else {
            for (std::size_t i = 0; i < 4; ++i) {
                value |= static_cast<std::uint32_t>(data_[pos_ + i]) << (8 * i);
            }
        }
        pos_ += 4;
        return static_cast<std::int32_t>(value);
    }
    bool Skip(std::size_t size) {
        if (!Need(size)) return false;
        pos_ += size;
        return true;
    }
    // A length-prefixed string's bytes: at most five bytes of length, the fifth carrying only
    // the top bits of a 31-bit count.
    std::string_view RawString() {
        std::uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            const std::uint8_t b = Byte();
            if (failed_) return {};
            // This also ends the loop: a fifth byte with its continuation bit set is above 0x07,
            // so there is never a sixth. The largest length that passes is 2^31 - 1.
            if (shift == 28 && b > 0x07) {
                failed_ = true;
                return {};
            }
            // Seven bits per byte, lowest first: AC 02 gives 0x2C | (0x02 << 7) = 44 + 256 = 300.
            length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0) break;
        }
        // The length is checked against the bytes left before the view is made. An empty string
        // passes with length 0 and only its length byte is consumed.
        if (!Need(length)) return {};
        const auto* begin = reinterpret_cast<const char*>(data_.data() + pos_);
        pos_ += length;
        return std::string_view(begin, length);
    }

  private:
    bool Need(std::size_t size) {
        // Written as a subtraction because pos_ + size could wrap for a huge size. The subtraction
        // itself cannot, as pos_ only moves after this check and so never passes the end. With 10
        // bytes and pos_ at 7, a request for 4 fails (3 < 4) and pos_ stays at 7.
        if (failed_ || data_.size() - pos_ < size) {
            failed_ = true;
            return false;
        }
        return true;
    }

    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
    bool failed_ = false;
};

// Field by field: the callee stored them one by one, and a copy of the whole would wait on
// those stores.
void CopyValue(const Value& from, Value& to) {
    to.kind = from.kind;
    to.primitive = from.primitive;
    to.bits = from.bits;
    to.id = from.id;
}

// Plain text needs no check beyond its bytes being below 0x80.
bool IsAscii(std::string_view text) {
    std::size_t i = 0;
    // Eight bytes per step, testing all their top bits with one mask: a text of 20 bytes takes two
    // words and then four single bytes. The copy into word is there because the text may start at
    // any address.
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        if (word & 0x8080808080808080ull) return false;
    }
    for (; i < text.size(); ++i) {
        if (static_cast<unsigned char>(text[i]) & 0x80) return false;
    }
    return true;
}

}  // namespace

// Walks the stream in the same order as the graph parser and fails at the same byte with the
// same words; only where it keeps what it read differs. Nested records grow the tables while an
// outer record is read, so everything is held by index until the stream is done.
class ViewParser {
  public:
    ViewParser(ViewReader& reader, std::span<const std::uint8_t> bytes, const Limits& limits,
               std::string& error)
        : r_(reader), v_(reader.view_), bytes_(bytes), in_(bytes), limits_(limits), error_(error) {}

    bool Run() {
        // Nothing has been read yet, so what is left is the whole input.
        if (in_.Left() > limits_.maxInputBytes) {
            error_ = "stream is larger than " + std::to_string(limits_.maxInputBytes) + " bytes";
            return false;
        }
        if (!ParseStream()) {
            if (error_.empty()) error_ = "malformed stream";
            return false;
        }
        // Has to wait until ParseStream is done: a span taken while the tables still grow would
        // point at storage they have since left. Learn relies on these spans too.
        Settle();
        if (!Resolve()) {
            if (error_.empty()) error_ = "malformed stream";
            return false;
        }
        return true;
    }

  private:
    // Keeps the first message only, so an outer caller that also fails cannot overwrite the cause.
    // The position given is the start of the record last begun, not the exact byte where reading
    // stopped. Returning false lets callers write "return Fail(...)".
    bool Fail(const std::string& what) {
        if (error_.empty()) error_ = what + " at byte " + std::to_string(recordStart_);
        in_.Fail();
        return false;
    }

    bool Truncated() { return Fail("stream ends inside a record"); }

    // A string of the stream: a view into the input, or a repaired copy if it is not UTF-8.
    std::string_view Text() {
        const std::string_view raw = in_.RawString();
        // Cheapest test first: the full UTF-8 check runs only for text with a byte of 0x80 or
        // above. After a failed read raw is empty, and the caller reports the failure.
        if (in_.Failed() || IsAscii(raw) || IsValidUtf8(raw)) return raw;
        // The view handed out refers to the string stored in repaired_, so that container must not
        // move its strings when more are added.
        return r_.repaired_.emplace_back(SanitizeUtf8(raw));
    }

    bool ParseStream() {
        recordStart_ = in_.Position();
        if (in_.Byte() != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader) ||
            in_.Failed()) {
            return Fail("no stream header");
        }
        v_.rootId = in_.Int32();
        // Read only to step over it; its value is not used.
        in_.Int32();
        const std::int32_t major = in_.Int32();
        const std::int32_t minor = in_.Int32();
        if (in_.Failed()) return Truncated();
        if (major != 1 || minor != 0) return Fail("unsupported format version");
        for (;;) {
            recordStart_ = in_.Position();
            const std::uint8_t kind = in_.Byte();
            if (in_.Failed()) return Fail("stream ends before its end record");
            // The end record is the only way out with success. Bytes after it are not looked at.
            if (kind == static_cast<std::uint8_t>(RecordType::MessageEnd)) return true;
            if (kind == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
                if (!ParseLibrary()) return false;
                continue;
            }
            // At the top level nobody holds the object, so the reference to it is dropped;
            // AddObject has already put it in the tables.
            Value ignored;
            if (!ParseObjectRecord(kind, 0, ignored)) return false;
        }
    }

    bool ParseLibrary() {
        const std::int32_t id = in_.Int32();
        in_.RawString();  // the name is not needed, only that it is there
        if (in_.Failed()) return Truncated();
        if (id == 0) return Fail("library id 0");
        // The index serves as a set here: the stored 0 has no meaning, and KnownLibrary only asks
        // whether the id is present.
        if (!r_.libraries_.Add(id, 0)) {
            return Fail("library id " + std::to_string(id) + " declared twice");
        }
        return true;
    }

    bool KnownLibrary(std::int32_t id) const { return r_.libraries_.Find(id) != IdIndex::kNone; }

    bool ParseObjectRecord(std::uint8_t kind, int depth, Value& out) {
        // Bounds the recursion, and with it the call stack. The top level is depth 0, so a
        // maxDepth of 2 lets records through at depths 0, 1 and 2.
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
            default:
                return Fail("unsupported record kind " + std::to_string(kind));
        }
    }

    // Called once a record's contents have been read, so inner objects come before the one holding
    // them: a class with a string written inside it gets slot 1 and the string slot 0. Until this
    // call an object being read is not in index_, which is why NoteReference also searches
    // building_.
    bool AddObject(const ObjectView& object, Value& out) {
        if (object.id == 0) return Fail("object id 0");
        // The slot is taken from the size before the push, so the two steps must stay in this
        // order.
        if (!v_.index_.Add(object.id, v_.objects.size())) {
            return Fail("object id " + std::to_string(object.id) + " defined twice");
        }
        out = Value{Value::Kind::Reference, PrimitiveType::None, 0, object.id};
        v_.objects.push_back(object);
        return true;
    }

    bool ParseString(Value& out) {
        ObjectView object;
        object.kind = Object::Kind::String;
        object.id = in_.Int32();
        object.text = Text();
        if (in_.Failed()) return Truncated();
        return AddObject(object, out);
    }

    // Reads whatever follows the kind byte for this type: one byte for primitives, a name for
    // system classes, a name and a library id for other classes, nothing for the rest. It does not
    // touch the members table, so the caller may pass a reference into it.
    bool ParseMemberType(BinaryType kind, TypeView& type) {
        type.binaryType = kind;
        switch (kind) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: {
                type.primitive = static_cast<PrimitiveType>(in_.Byte());
                if (in_.Failed()) return Truncated();
                // A size of 0 marks a type that cannot be read as a fixed-size number. Refusing it
                // here means that later calls of Fixed get a usable size.
                if (PrimitiveSize(type.primitive) == 0) {
                    return Fail("unsupported primitive type " +
                                std::to_string(static_cast<int>(type.primitive)));
                }
                return true;
            }
            case BinaryType::SystemClass:
                type.className = Text();
                return in_.Failed() ? Truncated() : true;
            case BinaryType::Class:
                type.className = Text();
                type.libraryId = in_.Int32();
                if (in_.Failed()) return Truncated();
                if (!KnownLibrary(type.libraryId)) {
                    return Fail("undeclared library " + std::to_string(type.libraryId));
                }
                return true;
            case BinaryType::String:
            case BinaryType::Object:
            case BinaryType::ObjectArray:
            case BinaryType::StringArray:
                return true;
        }
        return Fail("unknown member type " + std::to_string(static_cast<int>(kind)));
    }

    // A class or an array being read: on the path from the top record down to here.
    struct Building {
        // Pushes the id on entry and pops it on scope exit, so each early return of ParseClass and
        // ParseArray leaves building_ as it was. The pop comes after the final AddObject, so an
        // object is always findable in one place or the other.
        Building(ViewParser& parser, std::int32_t id) : building(parser.r_.building_) {
            building.push_back(id);
        }
        ~Building() { building.pop_back(); }
        std::vector<std::int32_t>& building;
    };

    // Along the stream's own edges (a record to the records written inside it, a reference to
    // one written later) the start of the records only moves on, so they cannot close a loop;
    // only a reference back to a class or array already begun can, and only then is the graph
    // walked for one. (Strings lead nowhere.)
    void NoteReference(std::int32_t id) {
        // One such reference is enough to make Resolve walk the graph, so the rest need no lookup.
        if (mayLoop_) return;
        const std::size_t at = v_.index_.Find(id);
        if (at != IdIndex::kNone) {
            mayLoop_ = v_.objects[at].kind != Object::Kind::String;
            return;
        }
        const auto& building = r_.building_;
        // A match here is an object that refers to itself or to one that encloses it, for example
        // a child pointing back at its parent while the parent is still being read.
        mayLoop_ = std::find(building.begin(), building.end(), id) != building.end();
    }

    static constexpr std::size_t kNotKnown = static_cast<std::size_t>(-1);

    // A layout whose bytes, from its name to its end, are those of one read before: it would
    // parse the same, so long as the libraries it names are declared here too and the limits
    // still allow its size.
    std::size_t Recognised(RecordType kind) {
        const std::span<const std::uint8_t> rest = bytes_.subspan(in_.Position());
        const std::size_t known = r_.known_.size();
        // A file's layouts come in the order of the last one's: the one after the last match
        // is looked at first.
        for (std::size_t tried = 0; tried < known; ++tried) {
            // Wraps around the list: with three layouts and the last match at 2, nextKnown_ is 3
            // and the search begins at 3 % 3 = 0. With no layouts the loop does not run, so there
            // is no division by zero.
            const std::size_t k = (nextKnown_ + tried) % known;
            const ViewReader::KnownLayout& layout = *r_.known_[k];
            // The size test comes first, so the comparison cannot run past the end of the input.
            if (layout.kind != kind || layout.bytes.size() > rest.size() ||
                std::memcmp(layout.bytes.data(), rest.data(), layout.bytes.size()) != 0) {
                continue;
            }
            // Falling through to the full parse makes an oversized layout fail there with its
            // usual message.
            if (layout.members.size() > static_cast<std::size_t>(limits_.maxMembers)) continue;
            bool declared = true;
            // Equal bytes only prove that the same library ids are named. Whether those ids are
            // declared depends on the stream being read now.
            for (const std::int32_t id : layout.libraries) declared = declared && KnownLibrary(id);
            if (!declared) continue;
            nextKnown_ = k + 1;
            return k;
        }
        return kNotKnown;
    }

    bool ParseClass(RecordType kind, int depth, Value& out) {
        ObjectView object;
        object.kind = Object::Kind::Class;
        object.id = in_.Int32();
        const Building building(*this, object.id);
        if (kind == RecordType::ClassWithId) {
            // This record carries no layout but names an earlier object whose record did. Its own
            // id is not added to metadataByObject_, so later records have to name the object that
            // brought the layout.
            const std::int32_t metadataId = in_.Int32();
            if (in_.Failed()) return Truncated();
            const std::size_t at = r_.metadataByObject_.Find(metadataId);
            if (at == IdIndex::kNone) {
                return Fail("class refers to unknown metadata " + std::to_string(metadataId));
            }
            object.metadata = at;
        } else if (const std::size_t known = Recognised(kind); known != kNotKnown) {
            const ViewReader::KnownLayout& layout = *r_.known_[known];
            if (!in_.Skip(layout.bytes.size())) return Truncated();
            // Registered before the members are read, because a record nested in them may already
            // reuse this layout, as when a list node holds another node of the same class.
            if (!r_.metadataByObject_.Add(object.id, v_.metadata.size())) {
                return Fail("object id " + std::to_string(object.id) + " defined twice");
            }
            LayoutView meta;
            meta.name = layout.name;
            meta.libraryId = layout.libraryId;
            meta.members = layout.members;
            // Tells Settle to leave the span alone: it already points at the remembered layout's
            // own members, not into members_.
            meta.known = true;
            meta.count = layout.members.size();
            object.metadata = v_.metadata.size();
            v_.metadata.push_back(meta);
        } else {
            const std::size_t layoutAt = in_.Position();
            LayoutView meta;
            meta.name = Text();
            const std::int32_t count = in_.Int32();
            if (in_.Failed()) return Truncated();
            // Each member needs at least two bytes, one for the length of its name and one for its
            // kind, so the count is checked against the input before the table grows. A count of
            // 100 with 150 bytes left is refused, since 200 would be needed.
            if (count < 0 || count > limits_.maxMembers ||
                static_cast<std::size_t>(count) * 2 > in_.Left()) {
                return Fail("bad member count " + std::to_string(count));
            }
            meta.first = r_.members_.size();
            r_.members_.resize(meta.first + static_cast<std::size_t>(count));
            for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
                r_.members_[meta.first + i].name = Text();
            }
            // The stream lists all names, then all kind bytes, then the extra details of each
            // type. The cursor therefore steps over the kinds and they are read through bytes_,
            // while ParseMemberType takes the details from the cursor.
            const std::size_t kindsAt = in_.Position();
            if (!in_.Skip(static_cast<std::size_t>(count))) return Truncated();
            const std::span<const std::uint8_t> kinds =
                bytes_.subspan(kindsAt, static_cast<std::size_t>(count));
            for (std::size_t i = 0; i < kinds.size(); ++i) {
                if (kinds[i] > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
                    return Fail("unknown member type " + std::to_string(kinds[i]));
                }
                if (!ParseMemberType(static_cast<BinaryType>(kinds[i]),
                                     r_.members_[meta.first + i].type)) {
                    return false;
                }
            }
            // Only this kind of record ends its layout with a library id; for a system class
            // nothing is read here.
            if (kind == RecordType::ClassWithMembersAndTypes) {
                meta.libraryId = in_.Int32();
                if (in_.Failed()) return Truncated();
                if (meta.libraryId == 0 || !KnownLibrary(meta.libraryId)) {
                    return Fail("undeclared library " + std::to_string(meta.libraryId));
                }
            }
            if (!r_.metadataByObject_.Add(object.id, v_.metadata.size())) {
                return Fail("object id " + std::to_string(object.id) + " defined twice");
            }
            meta.count = static_cast<std::size_t>(count);  // the span waits for the table
            object.metadata = v_.metadata.size();
            v_.metadata.push_back(meta);
            // Marks the bytes from the name to the end of the layout, the same stretch that
            // Recognised compares. It has to be noted before the values are read, as those differ
            // from object to object.
            r_.fresh_.push_back({kind, layoutAt, in_.Position(), object.metadata});
        }
        const LayoutView& meta = v_.metadata[object.metadata];
        // A recognised layout's members stay where they are; a new one's table may still grow.
        const MemberView* members =
            meta.known ? meta.members.data() : r_.members_.data() + meta.first;
        const std::size_t count = meta.count;
        // The whole block is claimed before any value is read, so a class's values stay side by
        // side. If this one has three members and starts at 10, it owns 10 to 12, and a class
        // nested inside it starts at 13.
        object.first = r_.values_.size();
        object.count = count;
        r_.values_.resize(object.first + count);
        for (std::size_t i = 0; i < count; ++i) {
            if (!meta.known) members = r_.members_.data() + meta.first;
            const BinaryType binaryType = members[i].type.binaryType;
            const PrimitiveType primitive = members[i].type.primitive;
            if (binaryType == BinaryType::Primitive) {
                // Nothing nested: straight into its slot.
                Value& slot = r_.values_[object.first + i];
                slot.kind = Value::Kind::Primitive;
                slot.primitive = primitive;
                slot.bits = in_.Fixed(PrimitiveSize(primitive));
                if (in_.Failed()) return Truncated();
                continue;
            }
            // Nested records may grow the table under a reference into it.
            Value value;
            if (!ParseMemberValue(binaryType, primitive, depth, value)) return false;
            CopyValue(value, r_.values_[object.first + i]);
        }
        return AddObject(object, out);
    }

    bool ParseMemberValue(BinaryType binaryType, PrimitiveType primitive, int depth, Value& out) {
        if (binaryType == BinaryType::Primitive) {
            const std::size_t size = PrimitiveSize(primitive);
            out.kind = Value::Kind::Primitive;
            out.primitive = primitive;
            out.bits = in_.Fixed(size);
            return in_.Failed() ? Truncated() : true;
        }
        // Library declarations may stand in front of the value, so they are taken in until a
        // record that yields a value turns up.
        for (;;) {
            recordStart_ = in_.Position();
            const std::uint8_t kind = in_.Byte();
            if (in_.Failed()) return Truncated();
            switch (static_cast<RecordType>(kind)) {
                case RecordType::BinaryLibrary:
                    if (!ParseLibrary()) return false;
                    continue;
                case RecordType::MemberReference:
                    // Only the id is kept. The target may come later in the stream, so whether it
                    // exists is left to Resolve.
                    out = Value{Value::Kind::Reference, PrimitiveType::None, 0, in_.Int32()};
                    if (in_.Failed()) return Truncated();
                    if (out.id == 0) return Fail("reference to id 0");
                    NoteReference(out.id);
                    return true;
                case RecordType::ObjectNull:
                    out = Value{};
                    return true;
                default:
                    return ParseObjectRecord(kind, depth + 1, out);
            }
        }
    }

    bool ParseArray(RecordType kind, int depth, Value& out) {
        ObjectView object;
        object.kind = Object::Kind::Array;
        object.id = in_.Int32();
        const Building building(*this, object.id);
        // The short form for string arrays gives just id and length; the general form also gives
        // an array kind, a rank and an element type.
        if (kind == RecordType::ArraySingleString) {
            object.elementType.binaryType = BinaryType::String;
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
            if (object.elementType.binaryType == BinaryType::Primitive) {
                return Fail("arrays of primitives are not read");
            }
        }
        if (object.length < 0 || object.length > limits_.maxArrayLength) {
            return Fail("bad array length " + std::to_string(object.length));
        }
        // Items of arrays nested inside this one land above ours and are moved out when those
        // arrays end, so ours stay together.
        const std::size_t pendingAt = r_.pendingItems_.size();
        std::int32_t slot = 0;
        while (slot < object.length) {
            recordStart_ = in_.Position();
            // Only looked at: if it is not a null record, ParseMemberValue has to read the tag
            // itself.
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
                // A run of 0 is refused as well as a negative one. With length 5 and slot at 3, a
                // run of 2 fits exactly and a run of 3 fails.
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
            // Arrays are stored sparsely, each item with its index, and nulls leave no entry. An
            // item, a null run of 4 and another item give length 6 but count 2, with indices 0 and
            // 5. Users must go by the stored index, not by the position in the span.
            if (!item.IsNull()) {
                auto& pending = r_.pendingItems_.emplace_back();
                pending.first = slot;
                CopyValue(item, pending.second);
            }
            ++slot;
        }
        object.first = r_.items_.size();
        // Everything above pendingAt belongs to this array, as nested arrays have cut the list
        // back to where they found it.
        object.count = r_.pendingItems_.size() - pendingAt;
        r_.items_.insert(r_.items_.end(), r_.pendingItems_.begin() + pendingAt,
                         r_.pendingItems_.end());
        r_.pendingItems_.resize(pendingAt);
        return AddObject(object, out);
    }

    // The tables have stopped growing: turn the indices into spans.
    void Settle() {
        for (LayoutView& meta : v_.metadata) {
            if (meta.known) continue;
            meta.members = std::span<const MemberView>(r_.members_.data() + meta.first, meta.count);
        }
        for (ObjectView& o : v_.objects) {
            if (o.kind == Object::Kind::Class) {
                o.values = std::span<const Value>(r_.values_.data() + o.first, o.count);
            } else if (o.kind == Object::Kind::Array) {
                o.items = std::span<const std::pair<std::int32_t, Value>>(
                    r_.items_.data() + o.first, o.count);
            }
        }
    }

    bool Resolve() {
        // Errors from here on concern the whole graph, so they report the end of the stream rather
        // than the last record.
        recordStart_ = in_.Position();
        if (v_.Find(v_.rootId) == nullptr) return Fail("root object is missing");
        // Each reference's object, found once for both checks; kNone where there is none.
        auto& valueTargets = r_.valueTargets_;
        auto& itemTargets = r_.itemTargets_;
        valueTargets.resize(r_.values_.size());
        itemTargets.resize(r_.items_.size());
        // Returns false only for a reference without a target. Nulls and primitives pass with
        // kNone, which the walk below takes as "no edge".
        const auto target = [&](const Value& v, std::size_t& to) {
            to = IdIndex::kNone;
            if (v.kind != Value::Kind::Reference) return true;
            to = v_.index_.Find(v.id);
            return to != IdIndex::kNone;
        };
        for (std::size_t i = 0; i < r_.values_.size(); ++i) {
            if (!target(r_.values_[i], valueTargets[i])) {
                return Fail("reference to an object that is not in the stream");
            }
        }
        for (std::size_t i = 0; i < r_.items_.size(); ++i) {
            if (!target(r_.items_[i].second, itemTargets[i])) {
                return Fail("reference to an object that is not in the stream");
            }
        }
        // Without a reference back to a class or array already begun there can be no loop, so the
        // walk is skipped.
        if (!mayLoop_) return true;
        // White is not yet visited, Grey is on the current path, Black is finished.
        enum : std::uint8_t { White, Grey, Black };
        // Plain pointers into the tables, which nothing grows now: the walk is a tight loop.
        r_.colour_.assign(v_.objects.size(), White);
        r_.walk_.resize(v_.objects.size());  // each object is on the path at most once
        std::uint8_t* colour = r_.colour_.data();
        std::pair<std::size_t, std::size_t>* stack = r_.walk_.data();  // (object, next edge)
        const ObjectView* objects = v_.objects.data();
        const std::size_t* values = valueTargets.data();
        const std::size_t* items = itemTargets.data();
        std::size_t depth = 0;
        const std::size_t root = v_.index_.Find(v_.rootId);
        colour[root] = Grey;
        // A depth-first walk with its own stack instead of recursion, so a long chain of
        // references cannot exhaust the call stack.
        stack[depth++] = {root, 0};
        while (depth > 0) {
            auto& top = stack[depth - 1];
            const ObjectView& o = objects[top.first];
            if (o.kind == Object::Kind::String || top.second >= o.count) {
                colour[top.first] = Black;
                --depth;
                continue;
            }
            const std::size_t child =
                (o.kind == Object::Kind::Class ? values : items)[o.first + top.second++];
            if (child == IdIndex::kNone) continue;
            // A Grey child is still on the path, so this edge closes a loop: in A to B to A, A is
            // Grey when B's edge is followed. A Black child is just shared by two holders, which
            // is allowed, and is not walked again.
            if (colour[child] == Grey) return Fail("the object graph has a cycle");
            if (colour[child] == White) {
                colour[child] = Grey;
                stack[depth++] = {child, 0};
            }
        }
        return true;
    }

    ViewReader& r_;
    View& v_;
    std::span<const std::uint8_t> bytes_;
    Cursor in_;
    const Limits& limits_;
    std::string& error_;
    std::size_t recordStart_ = 0;
    bool mayLoop_ = false;
    std::size_t nextKnown_ = 0;
};

void ViewReader::Reset() {
    // A hostile stream may have grown the tables far past a save's size: give that room back.
    constexpr std::size_t kKeep = 4096;
    // Swapping with an empty table frees the storage, which clear() alone would not do. Tables
    // with room for up to 4096 entries keep it, so repeated reads of ordinary size need not
    // allocate again.
    const auto trim = [](auto& table) {
        if (table.capacity() > kKeep) std::remove_reference_t<decltype(table)>().swap(table);
        table.clear();
    };
    trim(view_.objects);
    trim(view_.metadata);
    trim(members_);
    trim(values_);
    trim(items_);
    trim(pendingItems_);
    trim(colour_);
    trim(walk_);
    building_.clear();
    trim(valueTargets_);
    trim(itemTargets_);
    fresh_.clear();
    // Only the shapes of a file written once and read many times are worth keeping; streams of
    // many new ones start the set afresh. No view points into it any more.
    if (known_.size() >= kKnownLayouts) known_.clear();
    repaired_.clear();
    view_.index_.Clear();
    libraries_.Clear();
    metadataByObject_.Clear();
    view_.rootId = 0;
}

// Returns the reader's own view, or null with error filled in. The next call resets that same
// view, and its texts point into bytes, so the caller must keep the input alive and unchanged
// while using the result.
const View* ViewReader::Read(std::span<const std::uint8_t> bytes, const Limits& limits,
                             std::string& error) {
    Reset();
    error.clear();
    ViewParser parser(*this, bytes, limits, error);
    if (!parser.Run()) return nullptr;
    // Only after a successful run: the layouts are then fully checked, and their member spans,
    // which Learn reads, are set.
    Learn(bytes);
    return &view_;
}

void ViewReader::Learn(std::span<const std::uint8_t> bytes) {
    const auto* input = reinterpret_cast<const char*>(bytes.data());
    for (const FreshLayout& fresh : fresh_) {
        const LayoutView& meta = view_.metadata[fresh.metadata];
        // True for text lying within this layout's own bytes. Empty text has no bytes to point at,
        // so it counts as inside.
        const auto inside = [&](std::string_view text) {
            return text.empty() || (text.data() >= input + fresh.begin &&
                                    text.data() + text.size() <= input + fresh.end);
        };
        // Repaired names live in this read's own buffers: such a layout is not kept.
        bool keep = inside(meta.name);
        for (const MemberView& m : meta.members) {
            keep = keep && inside(m.name) && inside(m.type.className);
        }
        // Nor one far larger than a save's: the set is kept for as long as the reader lives.
        if (!keep || fresh.end - fresh.begin > kKnownLayoutBytes) continue;
        // The set is full: the next read starts it afresh (this read's view still uses it).
        if (known_.size() >= kKnownLayouts) return;
        auto layout = std::make_unique<KnownLayout>();
        layout->kind = fresh.kind;
        // A copy of its own, because the input belongs to the caller and may be gone by the next
        // read.
        layout->bytes.assign(input + fresh.begin, input + fresh.end);
        const auto moved = [&](std::string_view text) {
            if (text.empty()) return std::string_view();
            // Carries a view over to the copy by its offset: a name 5 bytes into the layout in the
            // input becomes the view 5 bytes into layout->bytes. The copy must not change after
            // this.
            return std::string_view(layout->bytes.data() + (text.data() - input - fresh.begin),
                                    text.size());
        };
        layout->name = moved(meta.name);
        layout->libraryId = meta.libraryId;
        if (meta.libraryId != 0) layout->libraries.push_back(meta.libraryId);
        layout->members.assign(meta.members.begin(), meta.members.end());
        // The copied members still point into the input until both of their texts are moved.
        for (MemberView& m : layout->members) {
            m.name = moved(m.name);
            m.type.className = moved(m.type.className);
            // Libraries named by member types are collected as well as the class's own, since
            // Recognised has to find all of them declared. An id may be listed twice, which only
            // repeats a lookup.
            if (m.type.binaryType == BinaryType::Class)
                layout->libraries.push_back(m.type.libraryId);
        }
        known_.push_back(std::move(layout));
    }
}

}  // namespace storage::nrbf
