#pragma once

#include <ostream>
#include <string>

namespace app {

// `leafhop --replay FILE`: plays the file and prints its score, frames and fingerprint. Exit
// code 0 when the score is the file's, 1 when it is not (or the run did not end), 2 for a
// file that is not a replay of this game or is damaged, with one line.
int RunReplayFile(const std::string& file, std::ostream& out, std::ostream& err);

// `leafhop replay list [--data-dir DIR]`, `leafhop replay export NAME FILE [--data-dir DIR]`.
// The words after "replay". Exit code 0 done, 1 refused, 2 a usage mistake.
int RunReplayTool(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace app
