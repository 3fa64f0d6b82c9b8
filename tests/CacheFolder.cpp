// Every test program keeps pictures and other caches, and settings, in folders of the build,
// never the player's, even a test that forgets to point elsewhere. Set before main, so child
// processes the tests start inherit it.
#include <stdlib.h>

namespace {

const bool cacheFolderSet = [] {
    ::setenv("XDG_CACHE_HOME", LEAFHOP_BINARY_DIR "/test-cache-home", 1);
    ::setenv("XDG_CONFIG_HOME", LEAFHOP_BINARY_DIR "/test-config-home", 1);
    return true;
}();

}  // namespace
