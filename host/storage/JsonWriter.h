#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace storage {

// Compact JSON text (no whitespace between tokens) in the order the caller writes it.
// Strings keep non-ASCII text as UTF-8; only quotes, backslashes and control characters are
// escaped. Ill-formed UTF-8 is written as U+FFFD so the text is always valid JSON.
class JsonWriter {
  public:
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    JsonWriter& Key(std::string_view name);
    JsonWriter& Int(std::int64_t value);
    JsonWriter& Bool(bool value);
    JsonWriter& String(std::string_view text);

    const std::string& Text() const { return out_; }
    std::string Take() { return std::move(out_); }
    void Reserve(std::size_t size) { out_.reserve(size); }

  private:
    void BeforeValue();

    std::string out_;
    bool needComma_ = false;
};

}  // namespace storage
