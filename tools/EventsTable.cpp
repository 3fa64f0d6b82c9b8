// Writes the table of who sends and who receives each event of the bus, read from the sources:
//
//   events_table --root <source tree> --write docs/EVENTS.md
//   events_table --root <source tree> --check docs/EVENTS.md   (exit 1 when it is out of date)
//
// The event types come from core/GameEvent.h, the shared instances from core/Events.h; a
// receiver is an AddListener(this, &Type::Handler) whose handler's parameter names the event,
// a sender a Broadcast(...) of a shared instance, a fresh event or a local variable of an event
// type. The sender is named after its file, as files are named after their main type.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kFolders = {"core",  "world",    "player",   "run",
                                           "spawn", "pickups",  "progress", "shop",
                                           "ui",    "services", "content",  "app"};

struct Source {
    std::string path;  // relative to the root, with forward slashes
    std::string text;
};

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<Source> ReadSources(const fs::path& root) {
    std::vector<Source> out;
    for (const std::string& folder : kFolders) {
        if (!fs::is_directory(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            out.push_back(
                {fs::relative(entry.path(), root).generic_string(), ReadAll(entry.path())});
        }
    }
    std::sort(out.begin(), out.end(),
              [](const Source& a, const Source& b) { return a.path < b.path; });
    return out;
}

// "player/Player.cpp" -> "Player"
std::string Stem(const std::string& path) {
    return fs::path(path).stem().string();
}

struct Entry {
    std::string name;  // component (type) name
    std::string path;  // where it happens
    std::string what;  // handler or shared instance
    bool operator<(const Entry& o) const {
        return std::tie(name, what, path) < std::tie(o.name, o.what, o.path);
    }
};

struct Table {
    std::vector<std::string> events;                 // in declaration order
    std::map<std::string, std::string> instances;    // shared instance -> event type
    std::map<std::string, std::set<Entry>> senders;  // event type -> senders
    std::map<std::string, std::set<Entry>> receivers;
    std::vector<std::string> unknown;  // calls the reader could not place
};

Table Read(const fs::path& root) {
    Table t;
    const std::string events = ReadAll(root / "core/GameEvent.h");
    const std::regex eventDecl(R"(class\s+(\w+)\s*:\s*public\s+GameEvent\b)");
    for (std::sregex_iterator it(events.begin(), events.end(), eventDecl), end; it != end; ++it)
        t.events.push_back((*it)[1]);
    const std::string shared = ReadAll(root / "core/Events.h");
    const std::regex instanceDecl(R"(::core::(\w+)\s+(\w+)\s*\{\s*\})");
    for (std::sregex_iterator it(shared.begin(), shared.end(), instanceDecl), end; it != end; ++it)
        t.instances[(*it)[2]] = (*it)[1];

    const std::vector<Source> sources = ReadSources(root);
    const std::regex listen(R"(AddListener\(\s*this\s*,\s*&(\w+)::(\w+)\s*\))");
    const std::regex broadcast(R"(EventManager::Broadcast\(\s*([^;]*?)\s*\)\s*;)");
    const std::regex sharedArg(R"(^(?:core::)?Events::(\w+)$)");
    const std::regex freshArg(R"(^(?:core::)?(\w+Event)\s*\{\s*\}$)");
    const std::regex localArg(R"(^(\w+)$)");
    for (const Source& src : sources) {
        if (src.path == "core/EventManager.h" || src.path == "core/EventManager.cpp") continue;
        for (std::sregex_iterator it(src.text.begin(), src.text.end(), listen), end; it != end;
             ++it) {
            const std::string type = (*it)[1], handler = (*it)[2];
            // The handler's declaration names the event it takes.
            const std::regex decl("\\b" + handler + R"(\s*\(\s*(?:const\s+)?(?:core::)?(\w+)\s*&)");
            std::string event;
            for (const Source& h : sources) {
                if (Stem(h.path) != type && h.path != src.path) continue;
                std::smatch m;
                if (std::regex_search(h.text, m, decl)) {
                    event = m[1];
                    break;
                }
            }
            if (event.empty())
                t.unknown.push_back(src.path + ": AddListener of " + type + "::" + handler);
            else
                t.receivers[event].insert({type, src.path, handler});
        }
        for (std::sregex_iterator it(src.text.begin(), src.text.end(), broadcast), end; it != end;
             ++it) {
            const std::string arg = (*it)[1];
            std::smatch m;
            std::string event, what;
            if (std::regex_match(arg, m, sharedArg) && t.instances.count(m[1])) {
                event = t.instances[m[1]];
                what = "Events::" + m[1].str();
            } else if (std::regex_match(arg, m, freshArg)) {
                event = m[1];
                what = "a fresh event";
            } else if (std::regex_match(arg, m, localArg)) {
                // The last declaration of that name before the call: `core::X name` or
                // `core::X& name = core::Events::Y`.
                const std::string before = src.text.substr(0, it->position());
                const std::regex local(R"((?:core::)?(\w+Event)\s*&?\s+)" + m[1].str() +
                                       R"(\b(\s*=\s*(?:core::)?Events::(\w+))?)");
                for (std::sregex_iterator d(before.begin(), before.end(), local), e; d != e; ++d) {
                    event = (*d)[1];
                    what = (*d)[3].matched ? "Events::" + (*d)[3].str() : "a fresh event";
                }
            }
            if (event.empty())
                t.unknown.push_back(src.path + ": Broadcast(" + arg + ")");
            else
                t.senders[event].insert({Stem(src.path), src.path, what});
        }
    }
    return t;
}

std::string List(const std::set<Entry>& entries, bool handlers) {
    if (entries.empty()) return "nothing";
    std::string out;
    for (const Entry& e : entries) {
        if (!out.empty()) out += "<br>";
        out += "[" + e.name + "](../" + e.path + ")";
        if (handlers)
            out += " `" + e.what + "`";
        else if (e.what != "a fresh event")
            out += " (`" + e.what + "`)";
    }
    return out;
}

std::string Render(const Table& t) {
    std::ostringstream md;
    md << "# Events on the bus\n\n"
       << "Generated from the sources by `tools/EventsTable.cpp`; do not edit by hand. After\n"
       << "adding a sender or a receiver, regenerate it with\n"
       << "`cmake --build build/debug --target events-table`.\n\n"
       << "Events are delivered by exact type to the handlers subscribed when the broadcast\n"
       << "began ([core/EventManager.h](../core/EventManager.h)); the shared instances are in\n"
       << "[core/Events.h](../core/Events.h), the types in "
          "[core/GameEvent.h](../core/GameEvent.h).\n\n"
       << "| event | sent by | received by (handler) |\n"
       << "|---|---|---|\n";
    std::map<std::string, std::vector<std::string>> namesOf;
    for (const auto& [name, type] : t.instances) namesOf[type].push_back(name);
    for (const std::string& event : t.events) {
        md << "| `" << event << "`";
        for (const std::string& name : namesOf[event])
            if (name != event) md << " (shared as `Events::" << name << "`)";
        const auto s = t.senders.find(event);
        const auto r = t.receivers.find(event);
        md << " | " << List(s == t.senders.end() ? std::set<Entry>{} : s->second, false) << " | "
           << List(r == t.receivers.end() ? std::set<Entry>{} : r->second, true) << " |\n";
    }
    if (!t.unknown.empty()) {
        md << "\nCalls the table could not place (name the event's type at the call):\n\n";
        for (const std::string& u : t.unknown) md << "- " << u << "\n";
    }
    return md.str();
}

int Usage() {
    std::cerr << "usage: events_table --root <source tree> (--write | --check) <file>\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string root, mode, file;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--root")
            root = argv[i + 1];
        else if (a == "--write" || a == "--check")
            mode = a, file = argv[i + 1];
        else
            return Usage();
    }
    if (root.empty() || mode.empty() || argc % 2 == 0) return Usage();
    if (!fs::exists(fs::path(root) / "core/GameEvent.h")) {
        std::cerr << "events_table: " << root << " holds no core/GameEvent.h\n";
        return 2;
    }
    const std::string table = Render(Read(root));
    const fs::path target = fs::path(file).is_absolute() ? fs::path(file) : fs::path(root) / file;
    if (mode == "--write") {
        std::ofstream out(target, std::ios::binary);
        out << table;
        if (!out) {
            std::cerr << "events_table: cannot write " << target << "\n";
            return 1;
        }
        return 0;
    }
    if (!fs::exists(target) || ReadAll(target) != table) {
        std::cerr << target.generic_string() << " is out of date with the senders and receivers "
                  << "in the sources; regenerate it with\n  cmake --build <build folder> --target "
                     "events-table\nand commit it.\n";
        return 1;
    }
    return 0;
}
