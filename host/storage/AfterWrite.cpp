/*
 * Keeps one process-wide hook behind a mutex and calls it after a write.
 */
#include "host/storage/AfterWrite.h"

#include <mutex>
#include <utility>

namespace storage {

namespace {

std::mutex& HookLock() {
    static std::mutex lock;
    return lock;
}

AfterWriteHook& Hook() {
    static AfterWriteHook hook;
    return hook;
}

}  // namespace

void SetAfterWrite(AfterWriteHook hook) {
    std::lock_guard hold(HookLock());
    Hook() = std::move(hook);
}

void RunAfterWrite(const std::filesystem::path& written) {
    AfterWriteHook hook;
    {
        // Only the copy is made under the lock, so a hook may call SetAfterWrite without
        // deadlocking.
        std::lock_guard hold(HookLock());
        hook = Hook();
    }
    if (hook) hook(written);
}

}  // namespace storage
