#pragma once
// Where the heap allocations of a stretch of frames come from. Each allocation made on the
// recording thread is traced back to its first frame outside the C and C++ runtimes: one in the
// program itself is the game's (the game or its engine layer), one in another library (SDL, the
// GL driver, fontconfig) is the driver's, kept with the program's innermost frame that called
// into it. Recording allocates nothing: stacks go into fixed tables; they are named at the end,
// with addr2line. Include after the allocator header that calls Note().

#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace bench {

class AllocationSites {
  public:
    static AllocationSites& Shared() {
        static AllocationSites sites;
        return sites;
    }

    // Records the calling thread's allocations from now on, tallied under `stretch` (a small
    // number, below 16, naming a part of the bench: menu, play, ...).
    void Start(int stretch) {
        if (!primed_) {
            void* warm[4];
            backtrace(warm, 4);  // loads the unwinder now, not inside an allocation
            primed_ = true;
        }
        stretch_ = stretch;
        OnThisThread() = true;
    }
    void Stop() { OnThisThread() = false; }

    // Whether the calling thread records: checked by the allocator before it asks for the
    // shared sites (which may not be made yet while the program starts).
    static bool Recording() { return OnThisThread(); }

    // Called by the allocator with the number of its own frames on top of the stack.
    __attribute__((noinline)) void Note(int ownFrames) {
        bool& inside = Inside();
        if (!OnThisThread() || inside) return;
        inside = true;
        void* frames[kDepth];
        const int n = backtrace(frames, kDepth);
        Site key{};
        key.stretch = stretch_;
        bool foreign = false;
        // frames[0] is in Note itself.
        for (int i = 1 + ownFrames; i < n; ++i) {
            const int object = ObjectOf(frames[i]);
            if (object >= 0 && objects_[static_cast<std::size_t>(object)].runtime) continue;
            if (object != 0) {  // not the program: a driver's frame, unless one came already
                if (key.depth == 0 && !foreign) {
                    foreign = true;
                    key.library = object < 0 ? kUnknown : object;
                    key.foreign = frames[i];
                }
                continue;
            }
            if (key.depth < kKept) key.frames[key.depth++] = frames[i];
        }
        if (!foreign) key.library = 0;
        ++counts_[static_cast<std::size_t>(stretch_)][foreign ? 1 : 0];
        Tally(key);
        inside = false;
    }

    // Moves what was noted under `from` to `to`: for a stretch known only once it is over.
    void Relabel(int from, int to) {
        for (int k = 0; k < 2; ++k) {
            counts_[static_cast<std::size_t>(to)][k] += counts_[static_cast<std::size_t>(from)][k];
            counts_[static_cast<std::size_t>(from)][k] = 0;
        }
        bool moved = false;
        for (Site& s : table_)
            if (s.count && s.stretch == from) {
                s.stretch = to;
                moved = true;
            }
        if (!moved) return;
        // Keys changed: place every site again (moved ones may now meet their twins).
        scratch_ = table_;
        table_.fill(Site{});
        for (const Site& s : scratch_)
            if (s.count) Tally(s, s.count);
    }

    // Allocations noted under `stretch`: the game's and the drivers'.
    std::uint64_t Game(int stretch) const { return Count(stretch, true); }
    std::uint64_t Driver(int stretch) const { return Count(stretch, false); }

    enum class Which { All, Game, Drivers };
    // The `top` sites of `stretch` with the most allocations, named.
    void Print(std::FILE* out, int stretch, int top, const char* title,
               Which which = Which::All) const {
        std::vector<const Site*> sites;
        for (const Site& s : table_)
            if (s.count && s.stretch == stretch &&
                (which == Which::All || (which == Which::Game) == (s.library == 0)))
                sites.push_back(&s);
        std::sort(sites.begin(), sites.end(),
                  [](const Site* a, const Site* b) { return a->count > b->count; });
        if (sites.size() > static_cast<std::size_t>(top))
            sites.resize(static_cast<std::size_t>(top));
        if (sites.empty()) return;
        std::fprintf(out, "%s: where the allocations come from%s\n", title,
                     overflow_ ? " (some sites not kept: the table was full)" : "");
        for (const Site* s : sites) {
            const char* lib = s->library == 0 ? "game"
                              : s->library == kUnknown
                                  ? "driver (unknown code)"
                                  : objects_[static_cast<std::size_t>(s->library)].name.data();
            std::fprintf(out, "  %8llu  %s", static_cast<unsigned long long>(s->count), lib);
            if (s->library != 0 && s->foreign)
                std::fprintf(out, " at %s", Foreign(s->foreign).c_str());
            std::fprintf(out, "\n");
            // The library's own frames (containers, strings) say little: the game's callers.
            for (int i = 0, shown = 0; i < s->depth && shown < 6; ++i) {
                const std::string name = Name(s->frames[i]);
                if (i + 1 < s->depth &&
                    (name.rfind("std::", 0) == 0 || name.rfind("__gnu_cxx::", 0) == 0 ||
                     name.find(" std::") < name.find('(')))
                    continue;
                std::fprintf(out, "              %s\n", name.c_str());
                ++shown;
            }
        }
    }

  private:
    static constexpr int kDepth = 64;
    static constexpr int kKept = 10;
    static constexpr int kUnknown = 255;
    static constexpr std::size_t kSites = 16384;
    static constexpr std::size_t kStretches = 16;
    static constexpr std::size_t kObjects = 254;

    struct Site {
        std::uint64_t count = 0;
        int stretch = 0;
        int library = 0;  // 0: the program's own
        int depth = 0;
        void* foreign = nullptr;
        std::array<void*, kKept> frames{};
        bool Same(const Site& o) const {
            return stretch == o.stretch && library == o.library && depth == o.depth &&
                   frames == o.frames;
        }
    };
    struct Object {
        std::array<char, 96> name{};
        std::uintptr_t base = 0;
        bool runtime = false;
    };
    struct Range {
        std::uintptr_t from, to;
        int object;
    };

    static bool& OnThisThread() {
        static thread_local bool on = false;
        return on;
    }
    static bool& Inside() {
        static thread_local bool in = false;
        return in;
    }

    void Tally(const Site& key, std::uint64_t count = 1) {
        std::uint64_t h =
            static_cast<std::uint64_t>(key.stretch) * 31u + static_cast<unsigned>(key.library);
        for (int i = 0; i < key.depth; ++i)
            h = (h ^ reinterpret_cast<std::uintptr_t>(key.frames[static_cast<std::size_t>(i)])) *
                0x100000001b3ull;
        for (std::size_t probe = 0; probe < kSites; ++probe) {
            Site& s = table_[(h + probe) % kSites];
            if (s.count == 0) {
                s = key;
                s.count = count;
                return;
            }
            if (s.Same(key)) {
                s.count += count;
                return;
            }
        }
        ++overflow_;
    }

    std::uint64_t Count(int stretch, bool game) const {
        return counts_[static_cast<std::size_t>(stretch)][game ? 0 : 1];
    }

    // The loaded object an address is in: 0 the program, -1 none known (generated code).
    int ObjectOf(void* address) {
        const auto a = reinterpret_cast<std::uintptr_t>(address);
        for (int attempt = 0; attempt < 2; ++attempt) {
            auto it = std::upper_bound(ranges_.begin(), ranges_.begin() + rangeCount_, a,
                                       [](std::uintptr_t v, const Range& r) { return v < r.from; });
            if (it != ranges_.begin()) {
                --it;
                if (a < it->to) return it->object;
            }
            if (attempt == 0 && !Reload()) break;
        }
        return -1;
    }

    // Reads the loaded objects again when one came or went since the last reading.
    bool Reload() {
        struct Counts {
            unsigned long long adds = 0, subs = 0;
        } counts;
        dl_iterate_phdr(
            [](dl_phdr_info* info, std::size_t, void* data) {
                auto* c = static_cast<Counts*>(data);
                c->adds = info->dlpi_adds;
                c->subs = info->dlpi_subs;
                return 1;
            },
            &counts);
        if (counts.adds == adds_ && counts.subs == subs_ && objectCount_ > 0) return false;
        adds_ = counts.adds;
        subs_ = counts.subs;
        objectCount_ = 0;
        rangeCount_ = 0;
        dl_iterate_phdr(
            [](dl_phdr_info* info, std::size_t, void* data) {
                auto& self = *static_cast<AllocationSites*>(data);
                if (static_cast<std::size_t>(self.objectCount_) >= kObjects) return 1;
                const int index = self.objectCount_++;
                Object& o = self.objects_[static_cast<std::size_t>(index)];
                const char* name = info->dlpi_name && *info->dlpi_name ? info->dlpi_name : "";
                if (index == 0) name = "game";
                const char* base = std::strrchr(name, '/');
                std::snprintf(o.name.data(), o.name.size(), "%s", base ? base + 1 : name);
                o.base = info->dlpi_addr;
                o.runtime =
                    index != 0 &&
                    (std::strstr(name, "libc.so") || std::strstr(name, "libstdc++") ||
                     std::strstr(name, "libgcc_s") || std::strstr(name, "libm.so") ||
                     std::strstr(name, "ld-linux") || std::strstr(name, "linux-vdso") || !*name);
                for (int i = 0; i < info->dlpi_phnum; ++i) {
                    const auto& ph = info->dlpi_phdr[i];
                    if (ph.p_type != PT_LOAD || !(ph.p_flags & PF_X)) continue;
                    if (self.rangeCount_ >= self.ranges_.size()) break;
                    self.ranges_[self.rangeCount_++] = {info->dlpi_addr + ph.p_vaddr,
                                                        info->dlpi_addr + ph.p_vaddr + ph.p_memsz,
                                                        index};
                }
                return 0;
            },
            this);
        std::sort(ranges_.begin(), ranges_.begin() + rangeCount_,
                  [](const Range& x, const Range& y) { return x.from < y.from; });
        return true;
    }

    // A frame of the program, named by addr2line (function, and file:line with line tables).
    std::string Name(void* address) const {
        const auto offset = reinterpret_cast<std::uintptr_t>(address) - objects_[0].base - 1;
        char command[256];
        std::snprintf(command, sizeof command,
                      "addr2line -f -C -p -e /proc/%d/exe 0x%llx 2>/dev/null",
                      static_cast<int>(getpid()), static_cast<unsigned long long>(offset));
        std::string text;
        if (std::FILE* p = popen(command, "r")) {
            char line[512];
            while (std::fgets(line, sizeof line, p)) text += line;
            pclose(p);
        }
        while (!text.empty() && text.back() == '\n') text.pop_back();
        return text.empty() ? "?" : text;
    }
    static std::string Foreign(void* address) {
        Dl_info info{};
        if (dladdr(address, &info) && info.dli_sname) return info.dli_sname;
        return "?";
    }

    std::array<Site, kSites> table_{};
    std::array<Site, kSites> scratch_{};
    std::array<Object, kObjects> objects_{};
    std::array<Range, 1024> ranges_{};
    std::size_t rangeCount_ = 0;
    int objectCount_ = 0;
    unsigned long long adds_ = 0, subs_ = 0;
    std::uint64_t overflow_ = 0;  // sites the table had no room for (their counts are kept)
    std::array<std::array<std::uint64_t, 2>, kStretches> counts_{};
    int stretch_ = 0;
    bool primed_ = false;
};

}  // namespace bench
