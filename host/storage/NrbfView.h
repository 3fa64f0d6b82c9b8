#pragma once

// A second reader of the same binary record format for the hot path (every save load): the same
// checks, limits and error texts as `Parse`, but strings are views into the input, all values
// of a stream sit in one flat array, and the reader keeps its tables for the next stream, so a
// read makes no heap allocation once the tables have grown to the size of a save.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/storage/Nrbf.h"

namespace storage::nrbf {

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

    int MemberIndex(std::string_view memberName, std::size_t expected = 0) const;

    std::size_t first = 0;  // into the reader's member table, until the stream is read
    std::size_t count = 0;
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

    const ObjectView* Find(std::int32_t id) const;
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
    void Reset();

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
};

}  // namespace storage::nrbf
