#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "progress/PlayerData.h"

namespace progress {

// The name under which the save file files the game's own classes (its library record). A file
// written under any other library name is read just the same.
inline constexpr std::string_view kSaveLibraryName =
    "Leafhop, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// The record in the save file's binary format, laid out exactly as the reference runtime's
// object serializer writes a PlayerData graph: the same record kinds, member types, object
// ids, list objects and null runs. Reading checks the graph against the record's shape.
class SaveFileCodec {
  public:
    enum class Status {
        Ok,
        NotARecord,  // a well-formed file whose root is not a PlayerData
        Malformed,   // not a file of this format, or a graph of the wrong shape
    };

    struct Result {
        Status status = Status::Malformed;
        std::optional<PlayerData> record;
        std::string error;
    };

    static std::vector<std::uint8_t> Encode(const PlayerData& record,
                                            std::string_view libraryName = kSaveLibraryName);
    static Result Decode(std::span<const std::uint8_t> bytes);
    // The same through the general graph reader: slower, kept as the check of `Decode`.
    static Result DecodeByGraph(std::span<const std::uint8_t> bytes);

    // The capacity a list grown one element at a time has when it holds `count` elements;
    // the writer gives each list's backing array this length.
    static std::int32_t ListCapacity(std::size_t count);

    // Larger files are refused unread.
    static constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;
};

}  // namespace progress
