#pragma once

#include <functional>
#include <string>

namespace platform {

// The browser page's data folder: a folder of the page's file system kept in the browser's
// IndexedDB. Opening it copies what the browser kept into the folder (this finishes later, in
// a callback); from then on every finished save is copied back, so a closed or reloaded tab
// keeps it. When the browser refuses its storage (private mode, storage switched off) the folder
// still works for this visit and `kept` says it will not outlast it.
class BrowserStorage {
  public:
    using Opened = std::function<void(bool kept)>;
    // Mounts `folder` and loads it; `opened` runs once that is done.
    static void Open(const std::string& folder, Opened opened);
    // Copies the folder to the browser's storage now; writes that come meanwhile are copied by
    // one more pass when this one ends.
    static void Flush();
    // Flushes a save written inside the folder; other files are not the browser's to keep.
    static void InstallAfterWrite(const std::string& folder);
};

}  // namespace platform
