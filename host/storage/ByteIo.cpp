/*
 * Turns integers and length-prefixed strings into bytes and back. Reads pass through Need, which
 * checks the bytes left before the position moves. Once a read fails the flag stays set, so a
 * caller can read a whole record and test Failed once at the end.
 */
#include "host/storage/ByteIo.h"

#include "host/storage/Utf8.h"

namespace storage {

void ByteWriter::Int32(std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    bytes_.push_back(static_cast<std::uint8_t>(u));
    bytes_.push_back(static_cast<std::uint8_t>(u >> 8));
    bytes_.push_back(static_cast<std::uint8_t>(u >> 16));
    bytes_.push_back(static_cast<std::uint8_t>(u >> 24));
}

void ByteWriter::String(std::string_view text) {
    auto length = static_cast<std::uint32_t>(text.size());
    // Seven bits a byte, lowest first, the high bit meaning more follow: 300 is written as 0xAC
    // 0x02.
    while (length >= 0x80) {
        bytes_.push_back(static_cast<std::uint8_t>(length | 0x80));
        length >>= 7;
    }
    bytes_.push_back(static_cast<std::uint8_t>(length));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
}

bool ByteReader::Need(std::size_t size) {
    // Compared by subtraction because pos_ never passes the size, while pos_ + size could wrap for
    // a huge size.
    if (failed_ || data_.size() - pos_ < size) {
        failed_ = true;
        return false;
    }
    return true;
}

std::uint8_t ByteReader::Byte() {
    if (!Need(1)) return 0;
    return data_[pos_++];
}

std::uint8_t ByteReader::Peek() {
    if (!Need(1)) return 0;
    return data_[pos_];
}

std::uint64_t ByteReader::Fixed(std::size_t size) {
    // More than 8 bytes would shift past the 64 bits of the result.
    if (size == 0 || size > 8 || !Need(size)) {
        failed_ = true;
        return 0;
    }
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i) {
        value |= static_cast<std::uint64_t>(data_[pos_ + i]) << (8 * i);
    }
    pos_ += size;
    return value;
}

std::int32_t ByteReader::Int32() {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(Fixed(4)));
}

bool ByteReader::Skip(std::size_t size) {
    if (!Need(size)) return false;
    pos_ += size;
    return true;
}

std::string ByteReader::String() {
    const std::string_view raw = RawString();
    if (failed_) return {};
    return SanitizeUtf8(raw);
}

std::string_view ByteReader::RawString() {
    // At most five bytes of length; the fifth may carry only the top bits of a 31-bit count.
    std::uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
        const std::uint8_t b = Byte();
        if (failed_) return {};
        // The cap keeps the length within 0x7FFFFFFF and rules out a continuation bit, so the loop
        // ends by the fifth byte.
        if (shift == 28 && b > 0x07) {
            failed_ = true;
            return {};
        }
        length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
        if ((b & 0x80) == 0) break;
    }
    if (!Need(length)) return {};
    const auto* begin = reinterpret_cast<const char*>(data_.data() + pos_);
    pos_ += length;
    // The view points into the reader's input, so it is valid only as long as that data is.
    return std::string_view(begin, length);
}

}  // namespace storage
