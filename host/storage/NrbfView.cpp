#include "host/storage/NrbfView.h"

#include <algorithm>

#include "host/storage/ByteIo.h"
#include "host/storage/Utf8.h"

namespace storage::nrbf {

int LayoutView::MemberIndex(std::string_view memberName, std::size_t expected) const {
    if (expected < members.size() && members[expected].name == memberName)
        return static_cast<int>(expected);
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (members[i].name == memberName) return static_cast<int>(i);
    }
    return -1;
}

const ObjectView* View::Find(std::int32_t id) const {
    const std::size_t at = index_.Find(id);
    return at == IdIndex::kNone ? nullptr : &objects[at];
}

// Walks the stream in the same order as the graph parser and fails at the same byte with the
// same words; only where it keeps what it read differs. Nested records grow the tables while an
// outer record is read, so everything is held by index until the stream is done.
class ViewParser {
  public:
    ViewParser(ViewReader& reader, std::span<const std::uint8_t> bytes, const Limits& limits,
               std::string& error)
        : r_(reader), v_(reader.view_), bytes_(bytes), in_(bytes), limits_(limits), error_(error) {}

    bool Run() {
        if (in_.Left() > limits_.maxInputBytes) {
            error_ = "stream is larger than " + std::to_string(limits_.maxInputBytes) + " bytes";
            return false;
        }
        if (!ParseStream()) {
            if (error_.empty()) error_ = "malformed stream";
            return false;
        }
        Settle();
        if (!Resolve()) {
            if (error_.empty()) error_ = "malformed stream";
            return false;
        }
        return true;
    }

  private:
    bool Fail(const std::string& what) {
        if (error_.empty()) error_ = what + " at byte " + std::to_string(recordStart_);
        in_.Fail();
        return false;
    }

    bool Truncated() { return Fail("stream ends inside a record"); }

    // A string of the stream: a view into the input, or a repaired copy if it is not UTF-8.
    std::string_view Text() {
        const std::string_view raw = in_.RawString();
        if (in_.Failed() || IsValidUtf8(raw)) return raw;
        return r_.repaired_.emplace_back(SanitizeUtf8(raw));
    }

    bool ParseStream() {
        recordStart_ = in_.Position();
        if (in_.Byte() != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader) ||
            in_.Failed()) {
            return Fail("no stream header");
        }
        v_.rootId = in_.Int32();
        in_.Int32();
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
            Value ignored;
            if (!ParseObjectRecord(kind, 0, ignored)) return false;
        }
    }

    bool ParseLibrary() {
        const std::int32_t id = in_.Int32();
        in_.RawString();  // the name is not needed, only that it is there
        if (in_.Failed()) return Truncated();
        if (id == 0) return Fail("library id 0");
        if (!r_.libraries_.Add(id, 0)) {
            return Fail("library id " + std::to_string(id) + " declared twice");
        }
        return true;
    }

    bool KnownLibrary(std::int32_t id) const { return r_.libraries_.Find(id) != IdIndex::kNone; }

    bool ParseObjectRecord(std::uint8_t kind, int depth, Value& out) {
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

    bool AddObject(const ObjectView& object, Value& out) {
        if (object.id == 0) return Fail("object id 0");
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

    bool ParseMemberType(BinaryType kind, TypeView& type) {
        type.binaryType = kind;
        switch (kind) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: {
                type.primitive = static_cast<PrimitiveType>(in_.Byte());
                if (in_.Failed()) return Truncated();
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

    bool ParseClass(RecordType kind, int depth, Value& out) {
        ObjectView object;
        object.kind = Object::Kind::Class;
        object.id = in_.Int32();
        if (kind == RecordType::ClassWithId) {
            const std::int32_t metadataId = in_.Int32();
            if (in_.Failed()) return Truncated();
            const std::size_t at = r_.metadataByObject_.Find(metadataId);
            if (at == IdIndex::kNone) {
                return Fail("class refers to unknown metadata " + std::to_string(metadataId));
            }
            object.metadata = at;
        } else {
            LayoutView meta;
            meta.name = Text();
            const std::int32_t count = in_.Int32();
            if (in_.Failed()) return Truncated();
            if (count < 0 || count > limits_.maxMembers ||
                static_cast<std::size_t>(count) * 2 > in_.Left()) {
                return Fail("bad member count " + std::to_string(count));
            }
            meta.first = r_.members_.size();
            r_.members_.resize(meta.first + static_cast<std::size_t>(count));
            for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
                r_.members_[meta.first + i].name = Text();
            }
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
        }
        const LayoutView& meta = v_.metadata[object.metadata];
        const std::size_t firstMember = meta.first;
        const std::size_t count = meta.count;
        object.first = r_.values_.size();
        object.count = count;
        r_.values_.resize(object.first + count);
        for (std::size_t i = 0; i < count; ++i) {
            const TypeView declared = r_.members_[firstMember + i].type;
            Value value;
            if (!ParseMemberValue(declared.binaryType, declared.primitive, depth, value)) {
                return false;
            }
            r_.values_[object.first + i] = value;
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
        for (;;) {
            recordStart_ = in_.Position();
            const std::uint8_t kind = in_.Byte();
            if (in_.Failed()) return Truncated();
            switch (static_cast<RecordType>(kind)) {
                case RecordType::BinaryLibrary:
                    if (!ParseLibrary()) return false;
                    continue;
                case RecordType::MemberReference:
                    out = Value{Value::Kind::Reference, PrimitiveType::None, 0, in_.Int32()};
                    if (in_.Failed()) return Truncated();
                    if (out.id == 0) return Fail("reference to id 0");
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
            if (!item.IsNull()) r_.pendingItems_.emplace_back(slot, item);
            ++slot;
        }
        object.first = r_.items_.size();
        object.count = r_.pendingItems_.size() - pendingAt;
        r_.items_.insert(r_.items_.end(), r_.pendingItems_.begin() + pendingAt,
                         r_.pendingItems_.end());
        r_.pendingItems_.resize(pendingAt);
        return AddObject(object, out);
    }

    // The tables have stopped growing: turn the indices into spans.
    void Settle() {
        for (LayoutView& meta : v_.metadata) {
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
        recordStart_ = in_.Position();
        if (v_.Find(v_.rootId) == nullptr) return Fail("root object is missing");
        for (const Value& v : r_.values_) {
            if (v.kind == Value::Kind::Reference && v_.Find(v.id) == nullptr) {
                return Fail("reference to an object that is not in the stream");
            }
        }
        for (const auto& [slot, v] : r_.items_) {
            if (v.kind == Value::Kind::Reference && v_.Find(v.id) == nullptr) {
                return Fail("reference to an object that is not in the stream");
            }
        }
        enum : std::uint8_t { White, Grey, Black };
        std::vector<std::uint8_t>& colour = r_.colour_;
        colour.assign(v_.objects.size(), White);
        auto& stack = r_.walk_;  // (object, next edge)
        const auto childAt = [&](const ObjectView& o, std::size_t k, std::int32_t& id) {
            const Value* v = nullptr;
            if (o.kind == Object::Kind::Class && k < o.values.size()) v = &o.values[k];
            if (o.kind == Object::Kind::Array && k < o.items.size()) v = &o.items[k].second;
            if (v == nullptr) return false;
            id = v->kind == Value::Kind::Reference ? v->id : 0;
            return true;
        };
        const std::size_t root = v_.index_.Find(v_.rootId);
        colour[root] = Grey;
        stack.push_back({root, 0});
        while (!stack.empty()) {
            auto& top = stack.back();
            std::int32_t childId = 0;
            if (!childAt(v_.objects[top.first], top.second, childId)) {
                colour[top.first] = Black;
                stack.pop_back();
                continue;
            }
            ++top.second;
            if (childId == 0) continue;
            const std::size_t child = v_.index_.Find(childId);
            if (colour[child] == Grey) return Fail("the object graph has a cycle");
            if (colour[child] == White) {
                colour[child] = Grey;
                stack.push_back({child, 0});
            }
        }
        return true;
    }

    ViewReader& r_;
    View& v_;
    std::span<const std::uint8_t> bytes_;
    ByteReader in_;
    const Limits& limits_;
    std::string& error_;
    std::size_t recordStart_ = 0;
};

void ViewReader::Reset() {
    // A hostile stream may have grown the tables far past a save's size: give that room back.
    constexpr std::size_t kKeep = 4096;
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
    repaired_.clear();
    view_.index_.Clear();
    libraries_.Clear();
    metadataByObject_.Clear();
    view_.rootId = 0;
}

const View* ViewReader::Read(std::span<const std::uint8_t> bytes, const Limits& limits,
                             std::string& error) {
    Reset();
    error.clear();
    ViewParser parser(*this, bytes, limits, error);
    return parser.Run() ? &view_ : nullptr;
}

}  // namespace storage::nrbf
