/*
 * Builds JSON by appending tokens to one string, with a single flag deciding whether a comma goes
 * before the next value. Opening a container or writing a key clears the flag; a finished value or
 * a closed container sets it. Nesting is not tracked, so the caller must pair the Begin and End
 * calls and follow each key with one value.
 */
#include "host/storage/JsonWriter.h"

#include "host/storage/Utf8.h"

namespace storage {

void JsonWriter::BeforeValue() {
    if (needComma_) out_.push_back(',');
    needComma_ = true;
}

JsonWriter& JsonWriter::BeginObject() {
    BeforeValue();
    out_.push_back('{');
    needComma_ = false;
    return *this;
}

JsonWriter& JsonWriter::EndObject() {
    out_.push_back('}');
    needComma_ = true;
    return *this;
}

JsonWriter& JsonWriter::BeginArray() {
    BeforeValue();
    out_.push_back('[');
    needComma_ = false;
    return *this;
}

JsonWriter& JsonWriter::EndArray() {
    out_.push_back(']');
    needComma_ = true;
    return *this;
}

// String writes any comma due and sets the flag, which is then cleared so that the value follows
// the colon directly. BeginObject, Key a, Int 1, Key b gives {"a":1,"b": with a comma before the
// second key alone.
JsonWriter& JsonWriter::Key(std::string_view name) {
    String(name);
    out_.push_back(':');
    needComma_ = false;
    return *this;
}

JsonWriter& JsonWriter::Int(std::int64_t value) {
    BeforeValue();
    out_ += std::to_string(value);
    return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
    BeforeValue();
    out_ += value ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view text) {
    BeforeValue();
    // Declared outside the if because text may view it for the rest of the method.
    std::string clean;
    if (!IsValidUtf8(text)) {
        clean = SanitizeUtf8(text);
        text = clean;
    }
    out_.push_back('"');
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out_ += "\\\"";
                break;
            case '\\':
                out_ += "\\\\";
                break;
            case '\b':
                out_ += "\\b";
                break;
            case '\f':
                out_ += "\\f";
                break;
            case '\n':
                out_ += "\\n";
                break;
            case '\r':
                out_ += "\\r";
                break;
            case '\t':
                out_ += "\\t";
                break;
            default:
                // The test uses the unsigned value: where char is signed, the bytes of non-ASCII
                // text are negative and would pass for control characters. Byte 0x1F becomes the
                // escape u001f, one hex digit from each half.
                if (u < 0x20) {
                    static const char* hex = "0123456789abcdef";
                    out_ += "\\u00";
                    out_.push_back(hex[u >> 4]);
                    out_.push_back(hex[u & 0xF]);
                } else {
                    out_.push_back(c);
                }
        }
    }
    out_.push_back('"');
    return *this;
}

}  // namespace storage
