#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

// `leafhop save show [--data-dir DIR]` prints the saved record as its cloud JSON text;
// `leafhop save import FILE.json [--data-dir DIR]` writes a save from such a text; `list` shows
// the save and its kept copies, and `restore` puts one back, named by its kind, its file name
// or a path. `--help` (or -h) tells of the tool, or of the command it follows. Bad input
// is refused with a message and changes nothing. A record the game would repair when loading it
// is refused by import, naming each field, and repaired by restore, which says what it changed.
//
// argv[0] is the program name; a leading "save" argument is skipped, so both main's own
// argv and the words after "save" can be passed. Returns the process exit code: 0 done,
// 1 refused, 2 a usage mistake.
int RunSaveTool(int argc, char** argv);
int RunSaveTool(int argc, char** argv, std::ostream& out, std::ostream& err);

namespace app {

// The save as `save show` prints it (the cloud's JSON text), or why there is none to show.
bool SaveAsText(const std::filesystem::path& save, std::string& text, std::string& why);
// The save `save import` would write for a text, or why it refuses the text (the reason reads
// after the text's name: "is not a saved record: ...").
bool CheckImport(const std::string& text, std::vector<std::uint8_t>& bytes, std::string& why);
// Writes the save atomically, keeping the one it replaces as "data.fr.bak"; the caller holds the
// data folder.
bool ReplaceSave(const std::filesystem::path& save, const std::vector<std::uint8_t>& bytes,
                 std::string& why);

}  // namespace app
