/*
 * Keeps the content path in one function-local string, ready on first use from anywhere, which the
 * setter overwrites in place.
 */
#include "content/ContentFolder.h"

#include <utility>

namespace content {
namespace {
std::string& ContentFolderSetting() {
    static std::string folder = LEAFHOP_CONTENT_DIR;
    return folder;
}
}  // namespace

const std::string& ContentFolder() {
    return ContentFolderSetting();
}

void SetContentFolder(std::string folder) {
    ContentFolderSetting() = std::move(folder);
}

}  // namespace content
