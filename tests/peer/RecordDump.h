/*
 * Turns a player record into text, one name=value line at a time. Dump lets VisitRecordFields walk
 * the record, picks a format from the static type of the field it is handed, and appends the line
 * to a single string. Lists and quests give their size first and then indexed entries, and strings
 * pass through Text, which quotes and escapes them.
 */
#pragma once

#include <cstdio>
#include <string>

#include "progress/PlayerData.h"

namespace peer {

// The values of a record, one per line, in the format the peer prints them.
inline std::string Text(const progress::OptionalString& s) {
    // An absent string prints as a bare null, so it stays distinct from a present string holding
    // the word null, which comes out in quotes.
    if (!s) return "null";
    std::string out = "\"";
    for (const char c : *s) {
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
            out += buf;
        } else {
            out.push_back(c);
        }
    }
    return out + "\"";
}

inline std::string Dump(const progress::PlayerData& p) {
    std::string out;
    const auto line = [&](const std::string& name, const std::string& value) {
        out += name + "=" + value + "\n";
    };
    const auto number = [](std::int32_t v) { return std::to_string(v); };
    const auto flag = [](bool v) { return std::string(v ? "true" : "false"); };
    const auto strings = [&](const std::string& name, const progress::StringList& list) {
        line(name, std::to_string(list.size()));
        for (std::size_t i = 0; i < list.size(); ++i) {
            line(name + "[" + std::to_string(i) + "]", Text(list[i]));
        }
    };
    // The lambda is instantiated for each field type and if constexpr keeps one branch. The last
    // else takes whatever the others leave and reads a skins member through a pointer, so a new
    // kind of field needs its own branch ahead of it.
    progress::VisitRecordFields(p, [&](std::string_view n, const auto& field) {
        const std::string name(n);
        using T = std::remove_cvref_t<decltype(field)>;
        if constexpr (std::is_same_v<T, std::int32_t>) {
            line(name, number(field));
        } else if constexpr (std::is_same_v<T, bool>) {
            line(name, flag(field));
        } else if constexpr (std::is_same_v<T, progress::OptionalString>) {
            line(name, Text(field));
        } else if constexpr (std::is_same_v<T, std::shared_ptr<progress::Quests>>) {
            // The pointer is followed as it is, so the record must hold a quests object; an empty
            // list prints just quests=0.
            const auto& quests = field->quests;
            line("quests", std::to_string(quests.size()));
            for (std::size_t i = 0; i < quests.size(); ++i) {
                const std::string prefix = "quests[" + std::to_string(i) + "].";
                progress::VisitQuestFields(quests[i], [&](std::string_view qn, const auto& q) {
                    using Q = std::remove_cvref_t<decltype(q)>;
                    const std::string qname = prefix + std::string(qn);
                    if constexpr (std::is_same_v<Q, std::int32_t>) {
                        line(qname, number(q));
                    } else if constexpr (std::is_same_v<Q, bool>) {
                        line(qname, flag(q));
                    } else if constexpr (std::is_same_v<Q, progress::QuestType>) {
                        // The enum prints as its number, so renumbering the enumerators changes
                        // the dump.
                        line(qname, number(static_cast<std::int32_t>(q)));
                    } else {
                        line(qname, Text(q));
                    }
                });
            }
        } else if constexpr (std::is_same_v<T, std::shared_ptr<progress::AvailableMaps>>) {
            strings("maps", field->maps);
        } else {
            strings("skins", *field->skins);
        }
    });
    return out;
}

}  // namespace peer
