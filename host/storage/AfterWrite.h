#pragma once

#include <filesystem>
#include <functional>

namespace storage {

// What makes a finished atomic write last where the file system's own flush does not: in a
// browser page the files live in memory until they are copied to the browser's storage. Runs
// after every successful write, on the writing thread; none is set on the desktop.
using AfterWriteHook = std::function<void(const std::filesystem::path& written)>;
void SetAfterWrite(AfterWriteHook hook);
void RunAfterWrite(const std::filesystem::path& written);

}  // namespace storage
