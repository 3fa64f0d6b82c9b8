#pragma once

#include <ostream>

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
