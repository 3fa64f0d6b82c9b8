#pragma once

namespace app {

// The game's version and the commit it was built from ("unknown" outside a git checkout).
const char* Version();
const char* Commit();

}  // namespace app
