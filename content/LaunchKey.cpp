#include "content/LaunchKey.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "content/ContentFolder.h"
#include "content/GameLocalization.h"

namespace content {
namespace {

std::uint64_t LaunchKeyMix(std::uint64_t h, std::string_view text) {
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;  // FNV-1a
    return (h ^ 0xff) * 1099511628211ull;
}

// A file as its size and time of change (one stat): reading it all would cost what the key
// saves.
std::uint64_t LaunchKeyOfFile(std::uint64_t h, const std::filesystem::path& path,
                              std::string_view name) {
    struct stat st {};
    const bool ok = ::stat(path.c_str(), &st) == 0;
    h = LaunchKeyMix(h, name);
    h = LaunchKeyMix(h, std::to_string(ok ? st.st_size : 0));
    h = LaunchKeyMix(h, std::to_string(ok ? st.st_mtim.tv_sec : 0));
    return LaunchKeyMix(h, std::to_string(ok ? st.st_mtim.tv_nsec : 0));
}

}  // namespace

std::string LaunchKey(std::string_view firstScene) {
    const std::filesystem::path root = ContentFolder();
    std::vector<std::string> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_directory(ec)) files.push_back(it->path().lexically_relative(root).string());
    }
    // The walk's order is the file system's: sorted, the same files give the same key.
    std::sort(files.begin(), files.end());
    std::uint64_t h = 1469598103934665603ull;
    for (const std::string& f : files) h = LaunchKeyOfFile(h, root / f, f);
    // The program itself: another build may draw the same content otherwise.
    h = LaunchKeyOfFile(h, "/proc/self/exe", "program");
    char hash[20];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(h));
    return "scene " + std::string(firstScene) + ", language " + StartLocale() + ", content " + hash;
}

}  // namespace content
