#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace storage {

// Little-endian output with the length-prefixed strings of the binary record format
// (a 7-bit encoded byte count, then UTF-8).
class ByteWriter {
  public:
    void Byte(std::uint8_t value) { bytes_.push_back(value); }
    void Bool(bool value) { bytes_.push_back(value ? 1 : 0); }
    void Int32(std::int32_t value);
    void String(std::string_view text);

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }
    void Reserve(std::size_t size) { bytes_.reserve(size); }

  private:
    std::vector<std::uint8_t> bytes_;
};

// Bounded little-endian input. A read past the end, or a malformed length, sets the failed
// flag, returns zero or empty, and every later read fails too.
class ByteReader {
  public:
    explicit ByteReader(std::span<const std::uint8_t> data) : data_(data) {}

    bool Failed() const { return failed_; }
    std::size_t Left() const { return failed_ ? 0 : data_.size() - pos_; }
    std::size_t Position() const { return pos_; }

    std::uint8_t Byte();
    std::int32_t Int32();
    std::uint64_t Fixed(std::size_t size);  // 1, 2, 4 or 8 bytes
    bool Skip(std::size_t size);
    // A length-prefixed string; bytes that are not valid UTF-8 are replaced with U+FFFD.
    std::string String();
    // The same string's bytes as they stand in the input, not checked as UTF-8.
    std::string_view RawString();
    // Peeks the next byte without consuming it; fails at the end.
    std::uint8_t Peek();

    void Fail() { failed_ = true; }

  private:
    bool Need(std::size_t size);

    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
    bool failed_ = false;
};

}  // namespace storage
