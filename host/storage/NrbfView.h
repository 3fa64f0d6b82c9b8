#pragma once

// A second reader of the same binary record format for the hot path (every save load): the same
// checks, limits and error texts as `Parse`, but strings are views into the input, all values
// of a stream sit in one flat array, and the reader keeps its tables for the next stream, so a
// read makes no heap allocation once the tables have grown to the size of a save.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/storage/Nrbf.h"

namespace storage::nrbf {

// Equal texts, compared inline: member and class names are short, and a call to the library's
// compare for each cost more than the comparing.
inline bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    std::size_t i = 0;
    for (; i + 8 <= a.size(); i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a.data() + i, 8);
        std::memcpy(&y, b.data() + i, 8);
        if (x != y) return false;
    }
    for (; i < a.size(); ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

struct TypeView {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::None;
    std::string_view className;
    std::int32_t libraryId = 0;
};

struct MemberView {
    std::string_view name;
    TypeView type;
};

struct LayoutView {
    std::string_view name;
    std::int32_t libraryId = 0;
    std::span<const MemberView> members;

    int MemberIndex(std::string_view memberName, std::size_t expected = 0) const {
        if (expected < members.size() && SameText(members[expected].name, memberName))
            return static_cast<int>(expected);
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (SameText(members[i].name, memberName)) return static_cast<int>(i);
        }
        return -1;
    }

    std::size_t first = 0;  // into the reader's member table, until the stream is read
    std::size_t count = 0;
    bool known = false;  // members held by the reader's set of known layouts
};

struct ObjectView {
    Object::Kind kind = Object::Kind::Class;
    std::int32_t id = 0;
    std::size_t metadata = 0;
    std::span<const Value> values;  // Class
    std::string_view text;          // String
    TypeView elementType;           // Array
    std::int32_t length = 0;
    std::span<const std::pair<std::int32_t, Value>> items;

    std::size_t first = 0;  // into the value or item table, until the stream is read
    std::size_t count = 0;
};

// One stream as read; it points into the input and into its reader, so it lives until the
// reader's next read or the input's end, whichever comes first.
class View {
  public:
    std::int32_t rootId = 0;

    const ObjectView* Find(std::int32_t id) const {
        const std::size_t at = index_.Find(id);
        return at == IdIndex::kNone ? nullptr : &objects[at];
    }
    const ObjectView* Root() const { return Find(rootId); }
    const ObjectView* Deref(const Value& value) const {
        return value.kind == Value::Kind::Reference ? Find(value.id) : nullptr;
    }
    const LayoutView& MetadataOf(const ObjectView& object) const {
        return metadata[object.metadata];
    }

    std::vector<ObjectView> objects;
    std::vector<LayoutView> metadata;

  private:
    friend class ViewReader;
    friend class ViewParser;
    IdIndex index_;
};

class ViewReader {
  public:
    // The stream's view, or nullptr with `error` set exactly as `Parse` words it.
    const View* Read(std::span<const std::uint8_t> bytes, const Limits& limits, std::string& error);

  private:
    friend class ViewParser;
    // A class layout read before, kept with its own copy of its bytes.
    struct KnownLayout {
        RecordType kind = RecordType::ClassWithMembersAndTypes;
        std::string bytes;  // from the name's length to the layout's end
        std::string_view name;
        std::int32_t libraryId = 0;
        std::vector<MemberView> members;      // their texts point into `bytes`
        std::vector<std::int32_t> libraries;  // that must be declared for it to read the same
    };
    // A layout this read parsed in full: [begin, end) of the input.
    struct FreshLayout {
        RecordType kind;
        std::size_t begin, end, metadata;
    };
    static constexpr std::size_t kKnownLayouts = 32;
    static constexpr std::size_t kKnownLayoutBytes = 4096;

    void Reset();
    // Keeps the layouts of a stream that was read whole, for the next reads.
    void Learn(std::span<const std::uint8_t> bytes);

    View view_;
    IdIndex libraries_;
    IdIndex metadataByObject_;
    std::vector<MemberView> members_;
    std::vector<Value> values_;
    std::vector<std::pair<std::int32_t, Value>> items_;
    std::vector<std::pair<std::int32_t, Value>> pendingItems_;  // arrays still being read
    std::deque<std::string> repaired_;                          // strings that were not UTF-8
    std::vector<std::uint8_t> colour_;
    std::vector<std::pair<std::size_t, std::size_t>> walk_;
    std::vector<FreshLayout> fresh_;
    std::vector<std::int32_t> building_;     // ids of the classes and arrays being read
    std::vector<std::size_t> valueTargets_;  // object of each value and item, while checked
    std::vector<std::size_t> itemTargets_;
    std::vector<std::unique_ptr<KnownLayout>> known_;
};

}  // namespace storage::nrbf
