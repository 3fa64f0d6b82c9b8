/*
 * Turns a player record into the .NET binary serialization format and back. Writing goes through
 * Encoder, which emits the root class and then works through a queue of the objects it refers to,
 * numbering them as it goes. Reading parses the bytes with one of two readers and gives the result
 * to a single Decoder template, which checks declared types and class names before it fills the
 * record. Both directions take field names and order from VisitRecordFields and VisitQuestFields,
 * so the layout that is declared and the values that follow cannot drift apart. A wrong type
 * anywhere in the fields read fails the whole record, while a field absent from the record or from
 * a quest keeps its default.
 */
#include "progress/SaveFileCodec.h"

#include <array>
#include <bit>
#include <deque>
#include <limits>
#include <type_traits>
#include <unordered_map>

#include "host/storage/Nrbf.h"
#include "host/storage/NrbfView.h"

namespace progress {

namespace nrbf = storage::nrbf;

namespace {

// These two must equal the first two values of Encoder's counter: Run draws 1 for the header's
// root and 2 for the library, then writes the root class and the library references with these
// constants. Drawing another id before them would break the match.
constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kLibraryId = 2;

constexpr std::string_view kStringListClass =
    "System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, "
    "Culture=neutral, PublicKeyToken=b77a5c561934e089]]";
constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[";
constexpr std::string_view kListSuffix = "]]";

// The element type carries the name of its library, so the full class name of the quest list
// differs from one library name to the next. This is why a Schema is built per library name, and
// why this string can serve as its cache key.
std::string QuestListClass(std::string_view libraryName) {
    return std::string(kListPrefix) + "Quest, " + std::string(libraryName) +
           std::string(kListSuffix);
}

template <typename T>
using Bare = std::remove_cvref_t<T>;

// Gives the type a field is declared with in the file, chosen from its C++ type at compile time. A
// field of a new type stops at the static_assert until it gets a branch here; it then also needs a
// Member overload in Encoder and a Field overload in Decoder.
template <typename T>
nrbf::MemberType TypeOfField(std::int32_t libraryId) {
    if constexpr (std::is_same_v<T, std::int32_t>) {
        return nrbf::MemberType::Int32();
    } else if constexpr (std::is_same_v<T, bool>) {
        return nrbf::MemberType::Bool();
    } else if constexpr (std::is_same_v<T, OptionalString>) {
        return nrbf::MemberType::String();
    } else if constexpr (std::is_same_v<T, QuestType>) {
        return nrbf::MemberType::Class("QuestType", libraryId);
    } else if constexpr (std::is_same_v<T, std::shared_ptr<Quests>>) {
        return nrbf::MemberType::Class("Quests", libraryId);
    } else if constexpr (std::is_same_v<T, std::shared_ptr<AvailableMaps>>) {
        return nrbf::MemberType::Class("AvailableMaps", libraryId);
    } else {
        static_assert(std::is_same_v<T, std::shared_ptr<AvailableSkins>>);
        return nrbf::MemberType::Class("AvailableSkins", libraryId);
    }
}

// Class layouts as the writer declares them, for one library name.
struct Schema {
    std::string questListClass;
    std::vector<nrbf::MemberInfo> playerData;
    std::vector<nrbf::MemberInfo> quest;
    std::vector<nrbf::MemberInfo> quests;
    std::vector<nrbf::MemberInfo> availableMaps;
    std::vector<nrbf::MemberInfo> availableSkins;
    std::vector<nrbf::MemberInfo> questList;
    std::vector<nrbf::MemberInfo> stringList;
    std::vector<nrbf::MemberInfo> questType;

    // The default-built record and quest are visited for their field names and types alone; their
    // values are not used. The visiting order becomes the declared member order, and Encoder later
    // writes the values by the same visit, so each value lands under its own name.
    explicit Schema(std::string_view libraryName) : questListClass(QuestListClass(libraryName)) {
        const PlayerData record;
        VisitRecordFields(record, [&](std::string_view name, const auto& field) {
            playerData.push_back(
                {std::string(name), TypeOfField<Bare<decltype(field)>>(kLibraryId)});
        });
        const Quest q;
        VisitQuestFields(q, [&](std::string_view name, const auto& field) {
            quest.push_back({std::string(name), TypeOfField<Bare<decltype(field)>>(kLibraryId)});
        });
        quests = {{"quests", nrbf::MemberType::SystemClass(questListClass)}};
        availableMaps = {{"maps", nrbf::MemberType::SystemClass(std::string(kStringListClass))}};
        availableSkins = {{"skins", nrbf::MemberType::SystemClass(std::string(kStringListClass))}};
        questList = {{"_items", nrbf::MemberType::Class("Quest[]", kLibraryId)},
                     {"_size", nrbf::MemberType::Int32()},
                     {"_version", nrbf::MemberType::Int32()}};
        stringList = {{"_items", nrbf::MemberType::StringArray()},
                      {"_size", nrbf::MemberType::Int32()},
                      {"_version", nrbf::MemberType::Int32()}};
        questType = {{"value__", nrbf::MemberType::Int32()}};
    }
};

// The standard schema is built once and shared by all threads. For other names each thread keeps
// one schema, rebuilt when the name changes, so a returned reference to it lasts until the same
// thread asks for a different non-standard name. An Encoder holds such a reference for its whole
// life.
const Schema& SchemaFor(std::string_view libraryName) {
    static const Schema standard(kSaveLibraryName);
    if (libraryName == kSaveLibraryName) return standard;
    thread_local std::unique_ptr<Schema> other;
    if (!other || other->questListClass != QuestListClass(libraryName)) {
        other = std::make_unique<Schema>(libraryName);
    }
    return *other;
}

// --- Writing ---

// Walks the graph in the order the reference serializer does: the root's members, then a
// first-in first-out queue of the objects they refer to. Ids follow its counter too: every
// object and string lookup advances it (except a repeat of the very last lookup), a new
// object takes the counter's value, and an inline value (the quest type) takes it negated.
// Strings are matched by value, which is what the runtime's shared literals amount to.
class Encoder {
  public:
    Encoder(const PlayerData& record, std::string_view libraryName)
        : record_(record), libraryName_(libraryName), schema_(SchemaFor(libraryName)) {}

    std::vector<std::uint8_t> Run() {
        out_.Reserve(4096);
        out_.Header(NewObject());
        out_.Library(NewObject(), libraryName_);
        WriteClass(ClassSlot::PlayerData, kRootId, "PlayerData", schema_.playerData, false);
        VisitRecordFields(record_, [&](std::string_view, const auto& field) { Member(field); });
        while (!queue_.empty()) {
            // Copied and removed before it is written, because Write can add to the queue. Each
            // object refers only to parts nested deeper in the record, so the queue runs empty.
            const Pending next = queue_.front();
            queue_.pop_front();
            Write(next);
        }
        out_.MessageEnd();
        return out_.Take();
    }

  private:
    enum class ClassSlot {
        PlayerData,
        Quests,
        AvailableMaps,
        AvailableSkins,
        QuestList,
        StringList,
        Quest,
        QuestType,
        Count
    };
    enum class Kind {
        Quests,
        AvailableMaps,
        AvailableSkins,
        QuestList,
        StringList,
        QuestArray,
        StringArray,
        Quest
    };
    // An object that has its id and has been referred to, but whose body is still to be written.
    // `object` points into the record being encoded, and `kind` tells Write which type to cast it
    // back to; a kind that does not match the pointer would read the wrong type.
    struct Pending {
        Kind kind;
        std::int32_t id;
        const void* object;
    };

    // Clearing previousString_ ends any run of repeated strings: the same text looked up after a
    // new object advances the counter again, though it keeps its old id.
    std::int32_t NewObject() {
        const std::int32_t id = counter_++;
        previousString_ = false;
        previousId_ = id;
        return id;
    }

    // Returns the id of a text and whether this is its first use. Say the counter is 20: "skin1"
    // gets 20 and the counter moves to 21. "skin1" again at once gives 20 and leaves the counter
    // alone. "map1" then gets 21, and a later "skin1" still gives 20 but moves the counter from 22
    // to 23, so the ids in a file can have gaps. The map's keys are views of the record's own
    // strings, not copies.
    std::pair<std::int32_t, bool> StringId(const std::string& text) {
        if (previousString_ && previousText_ == text) return {previousId_, false};
        const auto [it, isNew] = strings_.try_emplace(std::string_view(text), counter_);
        ++counter_;
        previousString_ = true;
        previousText_ = std::string_view(text);
        previousId_ = it->second;
        return {it->second, isNew};
    }

    // Every empty list of strings shares the runtime's one empty array.
    std::pair<std::int32_t, bool> EmptyStringArrayId() {
        // Ids start at 1, so 0 means that the array has not been referred to yet. The caller
        // queues the array on the first call alone; later lists just point to it.
        if (emptyStringArray_ == 0) {
            emptyStringArray_ = NewObject();
            return {emptyStringArray_, true};
        }
        // The same repeat rule as for strings: two lookups of the empty array in a row advance the
        // counter once, and a lookup after anything else advances it again.
        if (previousString_ || previousId_ != emptyStringArray_) {
            ++counter_;
            previousString_ = false;
            previousId_ = emptyStringArray_;
        }
        return {emptyStringArray_, false};
    }

    // Writes the head of an object; the caller must follow it with the member values in declared
    // order. The first object of a class spells out the member names and types, and a later one
    // names that first object's id instead, so five quests carry one description between them. A
    // slot of 0 means not yet described, which works because no id is 0, the negated ones
    // included.
    void WriteClass(ClassSlot slot, std::int32_t id, std::string_view name,
                    const std::vector<nrbf::MemberInfo>& members, bool system) {
        std::int32_t& first = firstOfClass_[static_cast<int>(slot)];
        if (first != 0) {
            out_.ClassWithId(id, first);
            return;
        }
        first = id;
        if (system) {
            out_.SystemClassWithMembersAndTypes(id, name, members);
        } else {
            out_.ClassWithMembersAndTypes(id, name, members, kLibraryId);
        }
    }

    void StringValue(const std::string& text) {
        const auto [id, isNew] = StringId(text);
        if (isNew) {
            out_.ObjectString(id, text);
        } else {
            out_.MemberReference(id);
        }
    }

    // Writes the reference now and leaves the body to the queue. The id is drawn here, so ids
    // follow the order in which objects are referred to, not the order in which their bodies
    // appear. A null pointer takes one null record, no id and no place in the queue.
    void Refer(Kind kind, const void* object) {
        if (object == nullptr) {
            out_.Nulls(1);
            return;
        }
        const std::int32_t id = NewObject();
        out_.MemberReference(id);
        queue_.push_back({kind, id, object});
    }

    void Member(std::int32_t value) { out_.Int32(value); }
    void Member(bool value) { out_.Bool(value); }
    void Member(const OptionalString& text) {
        if (text) {
            StringValue(*text);
        } else {
            out_.Nulls(1);
        }
    }
    // The quest type is a class object of its own, written in place as part of the quest instead
    // of being queued. At a counter of 40 it gets id -40 and the counter moves to 41. The first
    // one describes the class, and later ones refer to that negative id.
    void Member(QuestType type) {
        const std::int32_t id = -(counter_++);
        WriteClass(ClassSlot::QuestType, id, "QuestType", schema_.questType, false);
        out_.Int32(static_cast<std::int32_t>(type));
    }
    void Member(const std::shared_ptr<Quests>& p) { Refer(Kind::Quests, p.get()); }
    void Member(const std::shared_ptr<AvailableMaps>& p) { Refer(Kind::AvailableMaps, p.get()); }
    void Member(const std::shared_ptr<AvailableSkins>& p) { Refer(Kind::AvailableSkins, p.get()); }

    void Write(const Pending& p) {
        switch (p.kind) {
            case Kind::Quests: {
                const auto& q = *static_cast<const Quests*>(p.object);
                WriteClass(ClassSlot::Quests, p.id, "Quests", schema_.quests, false);
                Refer(Kind::QuestList, &q.quests);
                break;
            }
            case Kind::AvailableMaps: {
                const auto& m = *static_cast<const AvailableMaps*>(p.object);
                WriteClass(ClassSlot::AvailableMaps, p.id, "AvailableMaps", schema_.availableMaps,
                           false);
                Refer(Kind::StringList, &m.maps);
                break;
            }
            case Kind::AvailableSkins: {
                const auto& s = *static_cast<const AvailableSkins*>(p.object);
                WriteClass(ClassSlot::AvailableSkins, p.id, "AvailableSkins",
                           schema_.availableSkins, false);
                Refer(Kind::StringList, s.skins.get());
                break;
            }
            case Kind::QuestList: {
                const auto& list = *static_cast<const std::vector<Quest>*>(p.object);
                WriteClass(ClassSlot::QuestList, p.id, schema_.questListClass, schema_.questList,
                           true);
                // The list object and its backing array come from the same vector, so the same
                // pointer is queued again under another kind. The reference goes out before the
                // counts because `_items` is declared ahead of `_size` and `_version`.
                Refer(Kind::QuestArray, &list);
                ListCounts(list.size());
                break;
            }
            case Kind::StringList: {
                const auto& list = *static_cast<const StringList*>(p.object);
                WriteClass(ClassSlot::StringList, p.id, kStringListClass, schema_.stringList, true);
                // An empty list takes the shared array instead of drawing an id for its own.
                // Whichever list comes first is queued to write it, and being empty it yields an
                // array of length 0.
                if (list.empty()) {
                    const auto [id, isNew] = EmptyStringArrayId();
                    out_.MemberReference(id);
                    if (isNew) queue_.push_back({Kind::StringArray, id, &list});
                } else {
                    Refer(Kind::StringArray, &list);
                }
                ListCounts(list.size());
                break;
            }
            case Kind::QuestArray: {
                const auto& list = *static_cast<const std::vector<Quest>*>(p.object);
                // The array is as long as the list's capacity, not its count. Five quests give a
                // capacity of 8: five references, then three nulls. The number of slots written
                // has to match the length declared in the array's head.
                const std::int32_t capacity = SaveFileCodec::ListCapacity(list.size());
                out_.BinaryArraySingle(p.id, capacity,
                                       nrbf::MemberType::Class("Quest", kLibraryId));
                for (const Quest& q : list) Refer(Kind::Quest, &q);
                out_.Nulls(capacity - static_cast<std::int32_t>(list.size()));
                break;
            }
            case Kind::StringArray: {
                const auto& list = *static_cast<const StringList*>(p.object);
                const std::int32_t capacity = SaveFileCodec::ListCapacity(list.size());
                out_.ArraySingleString(p.id, capacity);
                // Unlike quests, strings are written inside the array itself. A text that was
                // written earlier, in the root or in another list, becomes a reference to that
                // first copy.
                for (const std::string& text : list) StringValue(text);
                out_.Nulls(capacity - static_cast<std::int32_t>(list.size()));
                break;
            }
            case Kind::Quest: {
                const auto& q = *static_cast<const Quest*>(p.object);
                WriteClass(ClassSlot::Quest, p.id, "Quest", schema_.quest, false);
                VisitQuestFields(q, [&](std::string_view, const auto& field) { Member(field); });
                break;
            }
        }
    }

    // A list built by adding its elements one at a time has changed once per element.
    void ListCounts(std::size_t count) {
        out_.Int32(static_cast<std::int32_t>(count));
        out_.Int32(static_cast<std::int32_t>(count));
    }

    // Must stay alive and unchanged until Run returns: the queue holds pointers into it, and the
    // string table and previousText_ hold views of its strings.
    const PlayerData& record_;
    std::string_view libraryName_;
    const Schema& schema_;
    nrbf::Writer out_;
    std::deque<Pending> queue_;
    std::int32_t counter_ = 1;
    bool previousString_ = false;
    std::string_view previousText_;
    std::int32_t previousId_ = 0;
    std::unordered_map<std::string_view, std::int32_t> strings_;
    std::int32_t emptyStringArray_ = 0;
    // The id of the first object written for each ClassSlot, 0 while there is none.
    std::int32_t firstOfClass_[static_cast<int>(ClassSlot::Count)] = {};
};

// --- Reading ---

bool IsListOf(std::string_view className, std::string_view element) {
    // The extra 1 is the comma that must follow the element name. This length check keeps the cuts
    // below and the index after the element within the string.
    if (className.size() < kListPrefix.size() + element.size() + 1 + kListSuffix.size()) {
        return false;
    }
    if (className.substr(0, kListPrefix.size()) != kListPrefix) return false;
    if (className.substr(className.size() - kListSuffix.size()) != kListSuffix) return false;
    const std::string_view inner = className.substr(kListPrefix.size());
    // The comma keeps a longer name from passing as a shorter one: "Quest, ..." is a list of
    // Quest, "QuestType, ..." is not. What follows the comma, the library and its version, is not
    // compared.
    return inner.substr(0, element.size()) == element && inner[element.size()] == ',';
}

// The two readers' results have the same shape: the general graph and the flat view.
struct GraphShape {
    using Doc = nrbf::Document;
    using Obj = nrbf::Object;
    using Member = nrbf::MemberInfo;
    using Layout = nrbf::ClassMetadata;
};
// Decoder is written against these four names and the members they share, so a change to what it
// reads from one reader's types must also hold for the other's. Names are turned into std::string
// where Decoder builds messages, which works for either form of text.
struct ViewShape {
    using Doc = nrbf::View;
    using Obj = nrbf::ObjectView;
    using Member = nrbf::MemberView;
    using Layout = nrbf::LayoutView;
};

// Room for the members of a quest (a test holds the list to it).
constexpr std::size_t kQuestFields = 16;

// Fills a record from a parsed document. A method that returns false has set error_, and the
// callers pass the false upwards without going on. The document must outlive the decoder, which
// keeps a reference to it.
template <typename Shape>
class Decoder {
    using Doc = typename Shape::Doc;
    using Obj = typename Shape::Obj;
    using Member = typename Shape::Member;
    using Layout = typename Shape::Layout;

  public:
    explicit Decoder(const Doc& doc) : doc_(doc) {}

    const std::string& Error() const { return error_; }

    // `out` is a fresh record: its wrappers are new and empty, and filled in place.
    bool Read(const Obj& root, PlayerData& out) {
        const Layout& meta = doc_.MetadataOf(root);
        bool ok = true;
        std::size_t ordinal = 0;  // files list the members in the record's own order
        VisitRecordFields(out, [&](std::string_view name, auto& field) {
            // The visit cannot be cut short, so after a failure the remaining fields are passed
            // over one by one.
            if (!ok) return;
            const int index = meta.MemberIndex(name, ordinal++);
            if (index < 0) return;  // missing members keep their defaults
            ok = Field(meta.members[static_cast<std::size_t>(index)],
                       root.values[static_cast<std::size_t>(index)], "PlayerData", field);
        });
        return ok;
    }

  private:
    // Keeps the first message, which comes from the place closest to the cause; a later call while
    // unwinding cannot replace it. The result is false so that callers can return the call itself.
    bool Fail(std::string text) {
        if (error_.empty()) error_ = std::move(text);
        return false;
    }

    bool WrongType(const Member& member, std::string_view owner, std::string_view expected) {
        return Fail("member " + std::string(member.name) + " of " + std::string(owner) +
                    " is not " + std::string(expected));
    }

    // The class object a member refers to, checked by class name; nullptr on a null value.
    bool ClassAt(const nrbf::Value& value, std::string_view what,
                 bool (*nameOk)(std::string_view, std::string_view), std::string_view expected,
                 const Obj*& object) {
        // Set before anything can return. True with a null `object` means that the file holds a
        // null here, so callers have to test both; each of them decides whether null is allowed.
        object = nullptr;
        if (value.IsNull()) return true;
        const Obj* target = doc_.Deref(value);
        if (target == nullptr || target->kind != nrbf::Object::Kind::Class ||
            !nameOk(doc_.MetadataOf(*target).name, expected)) {
            return Fail(std::string(what) + " does not refer to a " + std::string(expected));
        }
        object = target;
        return true;
    }

    static bool SameName(std::string_view actual, std::string_view expected) {
        return nrbf::SameText(actual, expected);
    }
    // Has the same signature as SameName so that either can be passed to ClassAt. Here `element`
    // is the list's element type, not the full class name.
    static bool ListName(std::string_view actual, std::string_view element) {
        return IsListOf(actual, element);
    }

    // Looks at the type the owning class declares for the member, while ClassAt looks at the
    // object the value leads to. Both are needed, as a file could declare one class and refer to
    // another.
    bool DeclaredClass(const Member& member, std::string_view owner, std::string_view className) {
        if (member.type.binaryType != nrbf::BinaryType::Class ||
            member.type.className != className) {
            return WrongType(member, owner, "a " + std::string(className));
        }
        return true;
    }

    // The member of `object` called `name`, with its declared type.
    const nrbf::Value* MemberOf(const Obj& object, std::string_view name, const Member** info) {
        // Here a missing member is an error, unlike in Read: these are the members that wrappers,
        // lists and the quest type cannot do without. `info` is set only on success, so it must
        // not be used after a null result.
        const Layout& meta = doc_.MetadataOf(object);
        const int index = meta.MemberIndex(name);
        if (index < 0) {
            Fail(std::string(meta.name) + " has no member " + std::string(name));
            return nullptr;
        }
        *info = &meta.members[static_cast<std::size_t>(index)];
        return &object.values[static_cast<std::size_t>(index)];
    }

    bool Field(const Member& m, const nrbf::Value& v, std::string_view owner, std::int32_t& out) {
        // The declared type says no more than that the member is some primitive; the test on the
        // value narrows it to a 32-bit integer.
        if (m.type.binaryType != nrbf::BinaryType::Primitive || !v.IsInt32()) {
            return WrongType(m, owner, "an int32");
        }
        out = v.AsInt32();
        return true;
    }

    bool Field(const Member& m, const nrbf::Value& v, std::string_view owner, bool& out) {
        if (m.type.binaryType != nrbf::BinaryType::Primitive || !v.IsBool()) {
            return WrongType(m, owner, "a boolean");
        }
        out = v.AsBool();
        return true;
    }

    bool Field(const Member& m, const nrbf::Value& v, std::string_view owner, OptionalString& out) {
        if (m.type.binaryType != nrbf::BinaryType::String) return WrongType(m, owner, "a string");
        if (v.IsNull()) {
            out.reset();
            return true;
        }
        const Obj* s = doc_.Deref(v);
        if (s == nullptr || s->kind != nrbf::Object::Kind::String) {
            return WrongType(m, owner, "a string");
        }
        out.emplace(s->text);
        return true;
    }

    bool Field(const Member& m, const nrbf::Value& v, std::string_view owner, QuestType& out) {
        if (!DeclaredClass(m, owner, "QuestType")) return false;
        const Obj* e = nullptr;
        if (!ClassAt(v, "member type of Quest", SameName, "QuestType", e)) return false;
        // A null reference passes ClassAt, but a quest type has to have a value, so it is refused
        // here.
        if (e == nullptr) return WrongType(m, owner, "a quest type");
        const Member* info = nullptr;
        const nrbf::Value* value = MemberOf(*e, "value__", &info);
        if (value == nullptr) return false;
        std::int32_t raw = 0;
        if (!Field(*info, *value, "QuestType", raw)) return false;
        out = static_cast<QuestType>(raw);
        return true;
    }

    bool Field(const Member& m, const nrbf::Value& v, std::string_view owner,
               std::shared_ptr<Quests>& out) {
        if (!DeclaredClass(m, owner, "Quests")) return false;
        const Obj* o = nullptr;
        if (!ClassAt(v, "questsProgress", SameName, "Quests", o)) return false;
        // A missing wrapper reads as an empty one: the fresh record's own.
        if (!out) out = std::make_shared<Quests>();
        // A null wrapper is not a failure and leaves the list empty. A wrapper that is present
        // must have its `quests` member, or MemberOf reports it.
        if (o == nullptr) return true;
        const Member* info = nullptr;
        const nrbf::Value* list = MemberOf(*o, "quests", &info);
        return list != nullptr && QuestList(*info, *list, out->quests);
    }

    bool Field(const Member& m, const nrbf::Value& v, std::string_view owner,
               std::shared_ptr<AvailableMaps>& out) {
        if (!DeclaredClass(m, owner, "AvailableMaps")) return false;
        const Obj* o = nullptr;
        if (!ClassAt(v, "availableMaps", SameName, "AvailableMaps", o)) return false;
        if (!out) out = std::make_shared<AvailableMaps>();
        if (o == nullptr) return true;
        const Member* info = nullptr;
        const nrbf::Value* list = MemberOf(*o, "maps", &info);
        return list != nullptr && Strings(*info, *list, out->maps);
    }

    bool Field(const Member& m, const nrbf::Value& v, std::string_view owner,
               std::shared_ptr<AvailableSkins>& out) {
        if (!DeclaredClass(m, owner, "AvailableSkins")) return false;
        const Obj* o = nullptr;
        if (!ClassAt(v, "availableSkins", SameName, "AvailableSkins", o)) return false;
        if (!out) out = std::make_shared<AvailableSkins>();
        if (o == nullptr) return true;
        const Member* info = nullptr;
        const nrbf::Value* list = MemberOf(*o, "skins", &info);
        // The names go straight into the list inside the wrapper, so the wrapper must already hold
        // one when this line is reached.
        return list != nullptr && Strings(*info, *list, *out->skins);
    }

    // A runtime list: its backing array and element count. Null slots inside the count are
    // skipped; the game never stores them.
    const Obj* ListArray(const Member& m, const nrbf::Value& v, std::string_view element,
                         std::int32_t& size) {
        const bool declaredOk = (m.type.binaryType == nrbf::BinaryType::SystemClass ||
                                 m.type.binaryType == nrbf::BinaryType::Class) &&
                                IsListOf(m.type.className, element);
        if (!declaredOk) {
            Fail("member " + std::string(m.name) + " is not a list of " + std::string(element));
            return nullptr;
        }
        const Obj* list = nullptr;
        // Two cases return null from here. If ClassAt failed, error_ is set. If the list is merely
        // null in the file, error_ is still empty and the size is 0. Strings and QuestList tell
        // them apart by returning error_.empty(), so a null list reads as an empty one.
        if (!ClassAt(v, m.name, ListName, element, list) || list == nullptr) {
            if (error_.empty()) size = 0;
            return nullptr;
        }
        const Member* itemsInfo = nullptr;
        const Member* sizeInfo = nullptr;
        const nrbf::Value* items = MemberOf(*list, "_items", &itemsInfo);
        // `_size` is looked up only if `_items` was found, so a non-null `count` proves that both
        // are there and `items` can be dereferenced below.
        const nrbf::Value* count = items ? MemberOf(*list, "_size", &sizeInfo) : nullptr;
        if (count == nullptr || !Field(*sizeInfo, *count, "a list", size)) return nullptr;
        const Obj* array = doc_.Deref(*items);
        if (array == nullptr || array->kind != nrbf::Object::Kind::Array) {
            Fail("the items of " + std::string(m.name) + " are not an array");
            return nullptr;
        }
        // The count may be smaller than the array, since lists keep spare slots: 5 of 8 is
        // accepted, 9 of 8 is refused.
        if (size < 0 || size > array->length) {
            Fail("list " + std::string(m.name) + " counts " + std::to_string(size) + " of " +
                 std::to_string(array->length) + " slots");
            return nullptr;
        }
        return array;
    }

    bool Strings(const Member& m, const nrbf::Value& v, StringList& out) {
        std::int32_t size = 0;
        const Obj* array = ListArray(m, v, "System.String", size);
        if (array == nullptr) return error_.empty();
        if (array->elementType.binaryType != nrbf::BinaryType::String) {
            return Fail("the items of " + std::string(m.name) + " are not strings");
        }
        // No more than the array holds: a count of nulls costs the file nothing.
        out.reserve(out.size() + std::min(static_cast<std::size_t>(size), array->items.size()));
        for (const auto& [slot, item] : array->items) {
            // Each item comes with its slot number. Stopping at the first slot past the count
            // relies on the items being in rising slot order; what lies in the spare slots is not
            // read.
            if (slot >= size) break;
            const Obj* s = doc_.Deref(item);
            if (s == nullptr || s->kind != nrbf::Object::Kind::String) {
                return Fail("an item of " + std::string(m.name) + " is not a string");
            }
            out.emplace_back(s->text);
        }
        return true;
    }

    bool QuestList(const Member& m, const nrbf::Value& v, std::vector<Quest>& out) {
        std::int32_t size = 0;
        const Obj* array = ListArray(m, v, "Quest", size);
        if (array == nullptr) return error_.empty();
        if (array->elementType.binaryType != nrbf::BinaryType::Class ||
            array->elementType.className != "Quest") {
            return Fail("the items of quests are not quests");
        }
        // No more than the array holds: a count of nulls costs the file nothing.
        out.reserve(out.size() + std::min(static_cast<std::size_t>(size), array->items.size()));
        for (const auto& [slot, item] : array->items) {
            if (slot >= size) break;
            const Obj* q = nullptr;
            if (!ClassAt(item, "an item of quests", SameName, "Quest", q)) return false;
            Quest quest;
            const Layout& meta = doc_.MetadataOf(*q);
            // The quests share one layout: its members are found once, not for every quest.
            if (questLayout_ != q->metadata) {
                questLayout_ = q->metadata;
                std::size_t ordinal = 0;
                VisitQuestFields(quest, [&](std::string_view name, auto&) {
                    // Holds the position of each quest field in the file's layout, in visiting
                    // order, with a negative number for a field the layout lacks. `at` throws if a
                    // quest ever has more fields than kQuestFields.
                    questMember_.at(ordinal) = meta.MemberIndex(name, ordinal);
                    ++ordinal;
                });
            }
            bool ok = true;
            std::size_t ordinal = 0;
            VisitQuestFields(quest, [&](std::string_view, auto& field) {
                // Steps through the stored positions in the same visiting order that filled them.
                // The ordinal advances before the early return, so a field missing from the file
                // does not shift the ones after it.
                const int index = questMember_[ordinal++];
                if (!ok || index < 0) return;
                ok = Field(meta.members[static_cast<std::size_t>(index)],
                           q->values[static_cast<std::size_t>(index)], "Quest", field);
            });
            if (!ok) return false;
            out.push_back(std::move(quest));
        }
        return true;
    }

    const Doc& doc_;
    std::string error_;
    // The largest value stands for no layout yet, so the first quest fills questMember_. A quest
    // with another layout fills it anew.
    std::size_t questLayout_ = static_cast<std::size_t>(-1);
    std::array<int, kQuestFields> questMember_ = {};
};

}  // namespace

// Follows the growth of a .NET list filled one element at a time: nothing for an empty one, then
// 4, then doubling. So 1 gives 4, 5 gives 8 and 9 gives 16. From 2^30 up the count itself is
// returned, because the next power of two, 2^31, does not fit a signed 32-bit integer.
std::int32_t SaveFileCodec::ListCapacity(std::size_t count) {
    if (count == 0) return 0;
    if (count >= (std::size_t{1} << 30)) return static_cast<std::int32_t>(count);
    return static_cast<std::int32_t>(std::max<std::size_t>(4, std::bit_ceil(count)));
}

std::vector<std::uint8_t> SaveFileCodec::Encode(const PlayerData& record,
                                                std::string_view libraryName) {
    return Encoder(record, libraryName).Run();
}

namespace {

// Accepts a document by the class name of its root; the library it names is not compared.
// NotARecord therefore means that the bytes were parsed but hold something else, while a bad field
// inside a PlayerData leaves the status at the default of Result.
template <typename Shape>
SaveFileCodec::Result DecodeDocument(const typename Shape::Doc& doc) {
    SaveFileCodec::Result result;
    const auto* root = doc.Root();
    if (root->kind != nrbf::Object::Kind::Class || doc.MetadataOf(*root).name != "PlayerData") {
        result.status = SaveFileCodec::Status::NotARecord;
        result.error = root->kind == nrbf::Object::Kind::Class
                           ? "the file holds a " + std::string(doc.MetadataOf(*root).name) +
                                 ", not a PlayerData"
                           : "the file does not hold a class object";
        return result;
    }
    Decoder<Shape> decoder(doc);
    if (!decoder.Read(*root, result.record.emplace())) {  // read in place, not moved there
        // The record was filled in place and may be half read, so it is dropped: a caller gets a
        // whole record or none.
        result.record.reset();
        result.error = decoder.Error();
        return result;
    }
    result.status = SaveFileCodec::Status::Ok;
    return result;
}

// Shared by both ways of reading, so they refuse input above the same size.
nrbf::Limits FileLimits() {
    nrbf::Limits limits;
    limits.maxInputBytes = SaveFileCodec::kMaxFileBytes;
    return limits;
}

}  // namespace

SaveFileCodec::Result SaveFileCodec::Decode(std::span<const std::uint8_t> bytes) {
    // Kept per thread so a load reuses the tables the last one grew.
    thread_local nrbf::ViewReader reader;
    Result result;
    // The view belongs to the thread's reader, which the next call reuses. Decoder copies texts
    // into the record's own strings, so the returned result does not depend on the view.
    const nrbf::View* view = reader.Read(bytes, FileLimits(), result.error);
    if (view == nullptr) return result;
    return DecodeDocument<ViewShape>(*view);
}

// Reads the same format through the general parser, which builds an object graph for this call
// instead of using the reader kept per thread. The checks and the filling of the record are the
// same Decoder code as in Decode.
SaveFileCodec::Result SaveFileCodec::DecodeByGraph(std::span<const std::uint8_t> bytes) {
    Result result;
    nrbf::ParseResult parsed = nrbf::Parse(bytes, FileLimits());
    if (!parsed.document) {
        result.error = parsed.error;
        return result;
    }
    return DecodeDocument<GraphShape>(*parsed.document);
}

}  // namespace progress
