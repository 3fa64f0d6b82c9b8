/*
 * Turns a PlayerData record into JSON text and back. Both directions walk the record with the same
 * field visitors, so member names come from one place: WriteValue picks the output form from a
 * field's static type, and the Value overloads of Reader apply the matching check. FromJson limits
 * the size, parses the text and hands the tree to one Reader, which fills a separate record and
 * collects the first error and the unknown and missing paths. The record is passed on only when
 * the whole walk succeeds.
 */
#include "progress/PlayerDataJson.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "host/storage/JsonWriter.h"

namespace progress {

namespace {

using Json = nlohmann::json;

template <typename T>
using Bare = std::remove_cvref_t<T>;

void WriteStrings(storage::JsonWriter& w, std::string_view name, const StringList* list) {
    // A null list gives the same shape as an empty one, for example {"maps":[]}, so the member's
    // form does not depend on whether a list exists.
    w.BeginObject().Key(name).BeginArray();
    if (list != nullptr) {
        for (const std::string& s : *list) w.String(s);
    }
    w.EndArray().EndObject();
}

template <typename T>
void WriteValue(storage::JsonWriter& w, const T& value) {
    // The branch is chosen at compile time from the exact field type. A type without a branch
    // reaches the static_assert at the end and stops the build; a new kind of field needs a branch
    // here and a Value overload in Reader.
    if constexpr (std::is_same_v<T, std::int32_t>) {
        w.Int(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        w.Bool(value);
    } else if constexpr (std::is_same_v<T, QuestType>) {
        w.Int(static_cast<std::int32_t>(value));
    } else if constexpr (std::is_same_v<T, OptionalString>) {
        // Absent and empty strings look alike in the text, so an absent one comes back as a
        // present, empty string.
        w.String(value ? std::string_view(*value) : std::string_view());
    } else if constexpr (std::is_same_v<T, std::shared_ptr<Quests>>) {
        w.BeginObject().Key("quests").BeginArray();
        if (value) {
            for (const Quest& q : value->quests) {
                w.BeginObject();
                VisitQuestFields(q, [&](std::string_view name, const auto& field) {
                    w.Key(name);
                    WriteValue(w, field);
                });
                w.EndObject();
            }
        }
        w.EndArray().EndObject();
    } else if constexpr (std::is_same_v<T, std::shared_ptr<AvailableMaps>>) {
        WriteStrings(w, "maps", value ? &value->maps : nullptr);
    } else {
        static_assert(std::is_same_v<T, std::shared_ptr<AvailableSkins>>);
        WriteStrings(w, "skins", value && value->skins ? value->skins.get() : nullptr);
    }
}

// Reads one parsed text into one record. The first failure stays in error and ends the walk. Some
// methods use error.empty() to tell "nothing there" from a failure, so a Reader has to start
// without an error and serve a single text.
class Reader {
  public:
    std::string error;
    std::vector<std::string> unknown;
    std::vector<std::string> missing;

    bool Record(const Json& j, PlayerData& out) {
        if (!j.is_object()) return Fail("", "an object");
        bool ok = true;
        VisitRecordFields(out, [&](std::string_view name, auto& field) {
            // The lambda cannot stop the visit, so after a failure this test passes over the
            // remaining fields.
            if (!ok) return;
            const auto it = j.find(name);
            if (it != j.end()) {
                ok = Value(*it, std::string(name), field);
            } else {
                missing.emplace_back(name);
            }
        });
        if (ok) Unknown(j, "", RecordNames());
        return ok;
    }

  private:
    bool Fail(const std::string& path, std::string_view expected) {
        // Keeps the first message. An empty path stands for the record itself and gives "the
        // record must be an object".
        if (error.empty()) {
            error = (path.empty() ? std::string("the record") : path) + " must be " +
                    std::string(expected);
        }
        return false;
    }

    // The names come from visiting a blank record once, on the first call, so a field added to the
    // visitor is known here without a second list.
    static const std::vector<std::string>& RecordNames() {
        static const std::vector<std::string> names = [] {
            std::vector<std::string> n;
            const PlayerData blank;
            VisitRecordFields(blank,
                              [&](std::string_view name, const auto&) { n.emplace_back(name); });
            return n;
        }();
        return names;
    }

    static const std::vector<std::string>& QuestNames() {
        static const std::vector<std::string> names = [] {
            std::vector<std::string> n;
            const Quest blank;
            VisitQuestFields(blank,
                             [&](std::string_view name, const auto&) { n.emplace_back(name); });
            return n;
        }();
        return names;
    }

    // Collects paths and refuses nothing: key x is listed as x at the top and as a.x inside the
    // object at path a.
    void Unknown(const Json& object, const std::string& path,
                 const std::vector<std::string>& known) {
        for (const auto& [key, value] : object.items()) {
            if (std::find(known.begin(), known.end(), key) == known.end()) {
                unknown.push_back(path.empty() ? key : path + "." + key);
            }
        }
    }

    bool Int(const Json& j, const std::string& path, std::int32_t& out) {
        constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
        constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
        // Unsigned numbers go first because is_number_integer is true for them too, and
        // 18446744073709551615 would not fit the int64 read below. Here 2147483648 is refused,
        // while -5 goes on to the signed branch. 3.0 is a float and ends in the failure.
        if (j.is_number_unsigned()) {
            const auto v = j.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(kMax)) return Fail(path, "a 32-bit integer");
            out = static_cast<std::int32_t>(v);
            return true;
        }
        if (j.is_number_integer()) {
            const auto v = j.get<std::int64_t>();
            if (v < kMin || v > kMax) return Fail(path, "a 32-bit integer");
            out = static_cast<std::int32_t>(v);
            return true;
        }
        return Fail(path, "a 32-bit integer");
    }

    bool Value(const Json& j, const std::string& path, std::int32_t& out) {
        return Int(j, path, out);
    }

    bool Value(const Json& j, const std::string& path, bool& out) {
        if (!j.is_boolean()) return Fail(path, "true or false");
        out = j.get<bool>();
        return true;
    }

    bool Value(const Json& j, const std::string& path, QuestType& out) {
        std::int32_t raw = 0;
        if (!Int(j, path, raw)) return false;
        out = static_cast<QuestType>(raw);
        return true;
    }

    bool Value(const Json& j, const std::string& path, OptionalString& out) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        if (!j.is_string()) return Fail(path, "a string");
        out = j.get<std::string>();
        return true;
    }

    // A wrapper object holding one array under `member`; null reads as empty.
    const Json* Wrapped(const Json& j, const std::string& path, const char* member) {
        // Null is settled first, so a null wrapper lists no unknown or missing members.
        if (j.is_null()) return nullptr;
        if (!j.is_object()) {
            Fail(path, "an object");
            return nullptr;
        }
        Unknown(j, path, {member});
        const auto it = j.find(member);
        // An absent array is listed as missing but is no failure: the caller gets nullptr while
        // error stays empty.
        if (it == j.end()) missing.push_back(path + "." + member);
        if (it == j.end() || it->is_null()) return nullptr;
        if (!it->is_array()) {
            Fail(path + "." + member, "an array");
            return nullptr;
        }
        return &*it;
    }

    bool Strings(const Json& j, const std::string& path, const char* member, StringList& out) {
        const Json* array = Wrapped(j, path, member);
        // nullptr means either nothing to read or a failure, and error tells which. With nothing
        // to read, out keeps what it held.
        if (array == nullptr) return error.empty();
        out.clear();
        for (std::size_t i = 0; i < array->size(); ++i) {
            const Json& item = (*array)[i];
            if (!item.is_string()) {
                return Fail(path + "." + member + "[" + std::to_string(i) + "]", "a string");
            }
            out.push_back(item.get<std::string>());
        }
        return true;
    }

    bool Value(const Json& j, const std::string& path, std::shared_ptr<Quests>& out) {
        out = std::make_shared<Quests>();
        const Json* array = Wrapped(j, path, "quests");
        if (array == nullptr) return error.empty();
        for (std::size_t i = 0; i < array->size(); ++i) {
            const Json& item = (*array)[i];
            // Indexes count from zero: a bad member named goal in the third quest is reported with
            // a path ending in .quests[2].goal.
            const std::string itemPath = path + ".quests[" + std::to_string(i) + "]";
            if (!item.is_object()) return Fail(itemPath, "an object");
            Quest quest;
            bool ok = true;
            VisitQuestFields(quest, [&](std::string_view name, auto& field) {
                if (!ok) return;
                const auto it = item.find(name);
                if (it != item.end()) {
                    ok = Value(*it, itemPath + "." + std::string(name), field);
                } else {
                    missing.push_back(itemPath + "." + std::string(name));
                }
            });
            if (!ok) return false;
            Unknown(item, itemPath, QuestNames());
            out->quests.push_back(std::move(quest));
        }
        return true;
    }

    bool Value(const Json& j, const std::string& path, std::shared_ptr<AvailableMaps>& out) {
        out = std::make_shared<AvailableMaps>();
        return Strings(j, path, "maps", out->maps);
    }

    bool Value(const Json& j, const std::string& path, std::shared_ptr<AvailableSkins>& out) {
        // Strings fills *out->skins, so this relies on a new AvailableSkins already holding a
        // list.
        out = std::make_shared<AvailableSkins>();
        return Strings(j, path, "skins", *out->skins);
    }
};

}  // namespace

std::string PlayerDataJson::ToJson(const PlayerData& record) {
    storage::JsonWriter w;
    w.Reserve(1024);
    w.BeginObject();
    // Each key needs exactly one value after it, so every branch of WriteValue has to write one
    // value, also for null fields.
    VisitRecordFields(record, [&](std::string_view name, const auto& field) {
        w.Key(name);
        WriteValue(w, field);
    });
    w.EndObject();
    return w.Take();
}

PlayerDataJson::Result PlayerDataJson::FromJson(std::string_view text) {
    Result result;
    // Checked before parsing, so an oversized text costs no parsing work. A text of exactly
    // 1048576 bytes still passes.
    if (text.size() > kMaxTextBytes) {
        result.error = "the text is larger than " + std::to_string(kMaxTextBytes) + " bytes";
        return result;
    }
    Json j;
    try {
        j = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        result.error = e.what();
        return result;
    }
    Reader reader;
    // Filled apart from the result, so a refusal halfway cannot hand out a partly read record.
    PlayerData record;
    if (!reader.Record(j, record)) {
        result.error = reader.error;
        return result;
    }
    result.record = std::move(record);
    result.unknownMembers = std::move(reader.unknown);
    result.missingMembers = std::move(reader.missing);
    return result;
}

}  // namespace progress
