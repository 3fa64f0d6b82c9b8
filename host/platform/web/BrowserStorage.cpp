/*
 * Keeps a folder of the page's in-memory file system in step with IndexedDB. Opening mounts the
 * folder, loads what was kept and reports back through a callback held in a single static slot.
 * After that, each finished write inside the folder starts a copy the other way. Both directions
 * are asynchronous and share a small state object on Module, which lets one copy run at a time.
 */
#include "host/platform/web/BrowserStorage.h"

#include <emscripten.h>

#include <string_view>
#include <utility>

#include "host/engine/Log.h"
#include "host/storage/AfterWrite.h"

namespace platform {

namespace {

// There is one slot, so a second Open before the first has reported replaces its callback.
BrowserStorage::Opened& Pending() {
    static BrowserStorage::Opened opened;
    return opened;
}

}  // namespace

// clang-format off
EM_JS(void, LeafhopMountStorage, (const char* folderText), {
    const folder = UTF8ToString(folderText);
    let kept = 1;
    try {
        FS.mkdirTree(folder);
        FS.mount(IDBFS, {}, folder);
    } catch (e) {
        console.warn("Leafhop: browser storage cannot be mounted: " + e);
        kept = 0;
    }
    if (!kept || typeof indexedDB === "undefined") {
        Module["_LeafhopStorageOpened"](0);
        return;
    }
    FS.syncfs(true, function(err) {
        if (err) console.warn("Leafhop: browser storage refused: " + err);
        // What the browser gave back, before anything writes, for the page's tests: each file's
        // size and an FNV-1a hash of its bytes.
        const opened = {};
        const walk = function(dir) {
            FS.readdir(dir).forEach(function(name) {
                // readdir lists these two as well; following them would make the walk recurse
                // without end.
                if (name === "." || name === "..") return;
                const path = dir + "/" + name;
                if (FS.isDir(FS.stat(path).mode)) return walk(path);
                const bytes = FS.readFile(path);
                let h = 0x811c9dc5;
                // Math.imul multiplies in 32 bits and >>> 0 makes the result unsigned. An empty
                // file keeps the starting value and is listed as "0:2166136261".
                for (let i = 0; i < bytes.length; i++) h = Math.imul(h ^ bytes[i], 0x01000193) >>> 0;
                opened[path] = bytes.length + ":" + h;
            });
        };
        if (!err) walk(folder);
        (Module["leafhopStorage"] = Module["leafhopStorage"] || {busy: false, again: false}).opened = opened;
        Module["_LeafhopStorageOpened"](err ? 0 : 1);
    });
});

EM_JS(void, LeafhopFlushStorage, (), {
    const state = Module["leafhopStorage"] || (Module["leafhopStorage"] = {busy: false, again: false});
    if (state.busy) {
        // However many flushes arrive during a pass, they set the same flag and cost one further
        // pass, which picks up all their writes.
        state.again = true;
        return;
    }
    state.busy = true;
    const pass = function() {
        state.again = false;
        FS.syncfs(false, function(err) {
            if (err) {
                console.warn("Leafhop: save not kept by the browser: " + err);
                if (Module["_LeafhopStorageLost"]) Module["_LeafhopStorageLost"]();
            }
            if (state.again) pass(); else { state.busy = false; state.flushes = (state.flushes || 0) + 1; }
        });
    };
    pass();
});
// clang-format on

void BrowserStorage::Open(const std::string& folder, Opened opened) {
    // Stored before mounting, because without usable storage the report comes back before
    // LeafhopMountStorage returns.
    Pending() = std::move(opened);
    LeafhopMountStorage(folder.c_str());
}

void BrowserStorage::Flush() {
    LeafhopFlushStorage();
}

void BrowserStorage::InstallAfterWrite(const std::string& folder) {
    // The folder is captured by value, since the hook runs long after this call. Normalising turns
    // "/a/./b" into "/a/b", so the prefix can match.
    storage::SetAfterWrite([folder](const std::filesystem::path& written) {
        const std::string path = written.lexically_normal().string();
        if (std::string_view(path).substr(0, folder.size()) == folder) Flush();
    });
}

}  // namespace platform

// Called from the script by its exported name, hence C linkage and KEEPALIVE. The slot is emptied
// before the callback runs, so the callback may call Open again.
extern "C" EMSCRIPTEN_KEEPALIVE void LeafhopStorageOpened(int kept) {
    if (auto opened = std::exchange(platform::Pending(), {})) opened(kept != 0);
}
