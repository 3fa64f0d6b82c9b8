/*
 * Turns a recorded run into a compact byte file and back, refusing whatever is malformed or out of
 * range. Input events go through the Writer as deltas from the previous frame and touch position,
 * and the Reader rebuilds them by keeping the same running state, so both must treat each item
 * alike. Encode writes the replay's fields in a fixed order with a checksum last; Decode reads
 * them in that order and then checks their ranges. A replay is accepted only if its version and
 * content stamp match the caller's, and ContentStamp derives such a stamp from the files that
 * shape play.
 */
#include "run/Replay.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/Assists.h"
#include "host/storage/ContentFile.h"

namespace run {
namespace {

constexpr uint8_t kMagic[4] = {'L', 'H', 'R', 'P'};
// 2: the player's choices (speed, motion, taps, language, ads) and screen sizes.
constexpr uint8_t kForm = 2;
// Bounds of what a file may claim, well above any run's.
constexpr uint32_t kMaxVersion = 64;
constexpr uint32_t kMaxState = 4096;
constexpr uint32_t kMaxRecord = 256 * 1024;
constexpr uint32_t kMaxEvents = 768 * 1024;
// The frame-time item's kind in the event list, after the input's own kinds.
constexpr uint8_t kFrameTimeKind = 15;
// These extra kinds share the head byte's high four bits with InputEvent::Kind, and the Reader
// tests for them first, so the input's own kinds must stay below 13.
constexpr uint8_t kCommandKind = 14;
constexpr uint8_t kScreenSizeKind = 13;
constexpr uint32_t kMaxLocale = 16;
constexpr int32_t kMaxScreenSide = 16384;
// Bit 3 of a touch's head byte, which leaves three bits for the touch's code.
constexpr uint8_t kPrimaryTouch = 0x08;

// Folds the bytes into h one at a time, so passing an earlier result as h continues that hash over
// more data. Checksums and content stamps both depend on these constants: changing either makes
// existing replays unreadable.
uint64_t Fnv(std::span<const uint8_t> bytes, uint64_t h = 1469598103934665603ull) {
    for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
    return h;
}

// Seven bits a byte, lowest first, with the high bit set on each byte but the last: 300 becomes
// 0xAC 0x02, and 0 still takes one byte.
void PutVarint(std::vector<uint8_t>& out, uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<uint8_t>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<uint8_t>(v));
}
// Interleaves the signs so that small moves either way stay short: 0, -1, 1, -2 become 0, 1, 2, 3.
// Cast straight to unsigned, -1 would fill a ten-byte varint.
uint64_t ZigZag(int64_t v) {
    return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63);
}
// The low bit is the sign: 3 gives 1 ^ -1, which is -2.
int64_t UnZigZag(uint64_t v) {
    return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
}
// Copies the value's bytes in the machine's own order. T alone sets the width, so each call here
// needs a Raw call with the same type on the reading side.
template <class T>
void PutRaw(std::vector<uint8_t>& out, T v) {
    uint8_t b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    out.insert(out.end(), b, b + sizeof(T));
}

// Reads what PutRaw and PutVarint wrote, refusing to read past the end.
struct Cursor {
    std::span<const uint8_t> bytes;
    size_t at = 0;
    // Once false it stays false, so a caller may make several Raw reads and test it once at the
    // end.
    bool ok = true;
    bool Varint(uint64_t& v) {
        v = 0;
        // Ten bytes at most, which is enough for 64 bits; a tenth byte that still asks for another
        // is refused.
        for (int shift = 0; shift < 64; shift += 7) {
            if (at >= bytes.size()) return ok = false;
            const uint8_t b = bytes[at++];
            v |= static_cast<uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return true;
        }
        return ok = false;
    }
    template <class T>
    T Raw() {
        T v{};
        // `at` never passes the end, so the subtraction can't wrap. Moving to the end on failure
        // makes the reads that follow fail too, and they return zero values.
        if (bytes.size() - at < sizeof(T)) {
            ok = false;
            at = bytes.size();
            return v;
        }
        std::memcpy(&v, bytes.data() + at, sizeof(T));
        at += sizeof(T);
        return v;
    }
    // A 32-bit length, then that many bytes. The length is checked before anything is allocated,
    // so a false claim costs no memory, and `out` is left as it was on failure. It also fails if
    // an earlier read did.
    bool Bytes(std::vector<uint8_t>& out, uint32_t max) {
        const uint32_t n = Raw<uint32_t>();
        if (!ok || n > max || bytes.size() - at < n) return ok = false;
        out.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                   bytes.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
        return true;
    }
};

void PutBytes(std::vector<uint8_t>& out, std::span<const uint8_t> b) {
    PutRaw(out, static_cast<uint32_t>(b.size()));
    out.insert(out.end(), b.begin(), b.end());
}

// Whole pixels (what touch screens and scripts give) as small deltas, the rest exactly.
bool Whole(float v) {
    // Below a million a float holds every whole number exactly, so a difference added back gives
    // the very same position. NaN and infinity are refused before the casts to integer.
    return std::isfinite(v) && std::fabs(v) < 1e6f && v == std::floor(v);
}

}  // namespace

// Each item is the frame delta, a head byte (kind in the high four bits, code in the low four) and
// whatever that kind needs. A primary touch moving from (100, 200) to (103, 198) adds just the
// bytes 6 and 3 after its head.
void ReplayEvents::Writer::Event(std::vector<uint8_t>& out, uint64_t frame,
                                 const engine::InputEvent& e) {
    // Frames must not go backwards: a smaller one would wrap to a huge delta, which the Reader
    // takes for damage.
    PutVarint(out, frame - lastFrame);
    lastFrame = frame;
    const bool whole = Whole(e.value.x) && Whole(e.value.y);
    // The primary touch in whole pixels, nearly every touch there is, needs no id or form.
    const bool primary = e.kind == engine::InputEvent::Kind::Touch && e.id == 0 && whole;
    const uint8_t code = e.kind == engine::InputEvent::Kind::Touch
                             ? static_cast<uint8_t>((e.code & 0x07) | (primary ? kPrimaryTouch : 0))
                             : static_cast<uint8_t>(e.code & 0x0f);
    out.push_back(static_cast<uint8_t>(static_cast<uint8_t>(e.kind) << 4 | code));
    if (primary) {
        PutVarint(out, ZigZag(static_cast<int64_t>(e.value.x - lastTouch.x)));
        PutVarint(out, ZigZag(static_cast<int64_t>(e.value.y - lastTouch.y)));
        // One last position serves all touches, whatever their id, and only whole-pixel ones move
        // it. The Reader follows the same rule; if either side changed alone, every later delta
        // would land elsewhere.
        lastTouch = e.value;
        return;
    }
    switch (e.kind) {
        // The head byte already says it all for a key; its id and value are not kept.
        case engine::InputEvent::Kind::KeyPressed:
        case engine::InputEvent::Kind::KeyReleased:
            return;
        case engine::InputEvent::Kind::Touch:
            PutVarint(out, ZigZag(e.id));
            if (whole) {
                out.push_back(0);
                PutVarint(out, ZigZag(static_cast<int64_t>(e.value.x - lastTouch.x)));
                PutVarint(out, ZigZag(static_cast<int64_t>(e.value.y - lastTouch.y)));
                lastTouch = e.value;
            } else {
                // The mode byte tells the Reader which form follows: 0 for deltas, 1 for two raw
                // floats. The raw form leaves lastTouch alone.
                out.push_back(1);
                PutRaw(out, e.value.x);
                PutRaw(out, e.value.y);
            }
            return;
        // An axis has one value, so only x is stored and y comes back at its default.
        case engine::InputEvent::Kind::PadAxis:
            PutVarint(out, ZigZag(e.id));
            PutRaw(out, e.value.x);
            return;
        default:
            PutVarint(out, ZigZag(e.id));
            return;
    }
}

// Advances the same lastFrame as the input events, so all kinds of items must be written in frame
// order into one list.
void ReplayEvents::Writer::FrameTime(std::vector<uint8_t>& out, uint64_t frame, double seconds) {
    PutVarint(out, frame - lastFrame);
    lastFrame = frame;
    out.push_back(static_cast<uint8_t>(kFrameTimeKind << 4));
    PutRaw(out, seconds);
}

// The command travels in the head byte's low four bits, so it has to stay below 16.
void ReplayEvents::Writer::Command(std::vector<uint8_t>& out, uint64_t frame, uint8_t command) {
    PutVarint(out, frame - lastFrame);
    lastFrame = frame;
    out.push_back(static_cast<uint8_t>(kCommandKind << 4 | (command & 0x0f)));
}

void ReplayEvents::Writer::ScreenSize(std::vector<uint8_t>& out, uint64_t frame, int32_t width,
                                      int32_t height) {
    PutVarint(out, frame - lastFrame);
    lastFrame = frame;
    out.push_back(static_cast<uint8_t>(kScreenSizeKind << 4));
    PutVarint(out, static_cast<uint64_t>(width));
    PutVarint(out, static_cast<uint64_t>(height));
}

// Reads through a cursor of its own and moves `at` only once an item is complete. A malformed item
// sets `damaged` and jumps to the end, so later calls return false as well.
bool ReplayEvents::Reader::Next(Item& item) {
    if (at >= bytes.size()) return false;
    Cursor c{bytes, at};
    uint64_t delta = 0, id = 0;
    auto fail = [this] {
        damaged = true;
        at = bytes.size();
        return false;
    };
    // The same limit as Decode puts on the whole run's frames.
    if (!c.Varint(delta) || delta > (uint64_t{1} << 32)) return fail();
    const uint8_t head = c.Raw<uint8_t>();
    if (!c.ok) return fail();
    item = {};
    item.frame = lastFrame + delta;
    lastFrame = item.frame;
    const uint8_t kind = head >> 4;
    if (kind == kFrameTimeKind) {
        item.isFrameTime = true;
        item.frameTime = c.Raw<double>();
        // Raw bytes can form a NaN, which would slip through both comparisons, hence the finite
        // check.
        if (!c.ok || !std::isfinite(item.frameTime) || item.frameTime < 0.0 ||
            item.frameTime > 10.0)
            return fail();
        at = c.at;
        return true;
    }
    if (kind == kScreenSizeKind) {
        uint64_t w = 0, h = 0;
        // Checked as 64-bit values, so the casts to int32_t below can't lose anything.
        if (!c.Varint(w) || !c.Varint(h) || w < 1 || h < 1 || w > kMaxScreenSide ||
            h > kMaxScreenSide)
            return fail();
        item.isScreenSize = true;
        item.width = static_cast<int32_t>(w);
        item.height = static_cast<int32_t>(h);
        at = c.at;
        return true;
    }
    if (kind == kCommandKind) {
        item.isCommand = true;
        item.command = head & 0x0f;
        if (item.command >= static_cast<uint8_t>(RunCommand::Count)) return fail();
        at = c.at;
        return true;
    }
    if (kind >= static_cast<uint8_t>(engine::InputEvent::Kind::Count)) return fail();
    item.event.kind = static_cast<engine::InputEvent::Kind>(kind);
    item.event.code = head & 0x0f;
    using Kind = engine::InputEvent::Kind;
    if (item.event.kind == Kind::Touch && (head & kPrimaryTouch)) {
        // Drops the flag bit, which is not part of the touch's code.
        item.event.code = head & 0x07;
        uint64_t dx = 0, dy = 0;
        if (!c.Varint(dx) || !c.Varint(dy)) return fail();
        lastTouch.x += static_cast<float>(UnZigZag(dx));
        lastTouch.y += static_cast<float>(UnZigZag(dy));
        item.event.value = lastTouch;
        at = c.at;
        return true;
    }
    if (item.event.kind != Kind::KeyPressed && item.event.kind != Kind::KeyReleased) {
        if (!c.Varint(id)) return fail();
        const int64_t v = UnZigZag(id);
        // The varint can carry 64 bits; an id that would change when narrowed is refused.
        if (v < INT32_MIN || v > INT32_MAX) return fail();
        item.event.id = static_cast<int32_t>(v);
    }
    if (item.event.kind == Kind::Touch) {
        const uint8_t mode = c.Raw<uint8_t>();
        if (mode == 0) {
            uint64_t dx = 0, dy = 0;
            if (!c.Varint(dx) || !c.Varint(dy)) return fail();
            lastTouch.x += static_cast<float>(UnZigZag(dx));
            lastTouch.y += static_cast<float>(UnZigZag(dy));
            item.event.value = lastTouch;
        } else if (mode == 1) {
            item.event.value.x = c.Raw<float>();
            item.event.value.y = c.Raw<float>();
        } else {
            return fail();
        }
    } else if (item.event.kind == Kind::PadAxis) {
        item.event.value.x = c.Raw<float>();
    }
    // Catches the raw floats above, which don't report a short read themselves.
    if (!c.ok) return fail();
    at = c.at;
    return true;
}

// The order and width of these writes are the file format. Any change must be matched in Decode
// and needs a new kForm, or older files would be read into the wrong fields.
std::vector<uint8_t> ReplayFile::Encode(const Replay& r) {
    std::vector<uint8_t> out;
    out.reserve(256 + r.record.size() + r.events.size() + r.inputState.size());
    out.insert(out.end(), std::begin(kMagic), std::end(kMagic));
    out.push_back(kForm);
    PutBytes(out, {reinterpret_cast<const uint8_t*>(r.version.data()), r.version.size()});
    PutRaw(out, r.contentStamp);
    for (uint32_t s : r.random.s) PutRaw(out, s);
    PutRaw(out, r.random.draws);
    const engine::Time::Clocks& c = r.clocks;
    PutRaw(out, c.scale);
    PutRaw(out, c.frameDelta);
    PutRaw(out, c.realDelta);
    PutRaw(out, c.realDeltaExact);
    PutRaw(out, c.frameScaled);
    PutRaw(out, c.scaledTime);
    PutRaw(out, c.realTime);
    PutRaw(out, c.physicsAccumulator);
    PutRaw(out, c.frameCount);
    PutRaw(out, c.physicsStep);
    PutRaw(out, c.maxFrameDelta);
    PutBytes(out, r.inputState);
    PutRaw(out, r.screenWidth);
    PutRaw(out, r.screenHeight);
    PutRaw(out, r.clockAtStart);
    PutBytes(out, r.record);
    for (int32_t v : {r.energy, r.lentEnergy, r.maxEnergy, r.runsCount}) PutRaw(out, v);
    uint8_t flags = 0;
    int bit = 0;
    // A flag's place in this list is its bit: a first run with rewarded ads loaded sets bits 0 and
    // 3, giving 9. Decode lists them in the same order.
    for (bool b : {r.isFirstRun, r.isFirstLaunch, r.wasReviewAsked, r.isRewardedAdsLoaded,
                   r.isInterstitialAdsLoaded, r.builtBetweenFrames})
        flags |= static_cast<uint8_t>((b ? 1 : 0) << bit++);
    out.push_back(flags);
    PutRaw(out, r.speedPercent);
    out.push_back(static_cast<uint8_t>((r.reducedMotion ? 1 : 0) | (r.tapToHop ? 2 : 0)));
    out.push_back(static_cast<uint8_t>(r.ads));
    PutBytes(out, {reinterpret_cast<const uint8_t*>(r.locale.data()), r.locale.size()});
    PutBytes(out, r.events);
    PutRaw(out, r.score);
    PutRaw(out, r.frames);
    PutRaw(out, r.fingerprint);
    // The hash is computed before PutRaw appends it, so it covers everything but itself.
    PutRaw(out, Fnv(out));
    return out;
}

// The replay may be partly filled when the status is not Ok, so callers must look at the status
// first.
ReplayRead ReplayFile::Decode(std::span<const uint8_t> bytes, const std::string& version,
                              uint64_t contentStamp) {
    ReplayRead read;
    auto damaged = [&read](const char* why) {
        read.status = ReplayStatus::Damaged;
        read.error =
            std::string("this file is not a replay of this game or is damaged (") + why + ")";
        return read;
    };
    if (bytes.size() > kMaxFileBytes) return damaged("too large");
    // At least 13 bytes: the magic, the form and the checksum. The subtractions and the header
    // comparison below rely on it.
    if (bytes.size() < sizeof(kMagic) + 1 + sizeof(uint64_t) ||
        !std::equal(std::begin(kMagic), std::end(kMagic), bytes.begin()))
        return damaged("no replay header");
    // The cursor's view stops short of the checksum, so a well-formed file ends with `at` exactly
    // at its size.
    Cursor c{bytes.first(bytes.size() - sizeof(uint64_t)), sizeof(kMagic)};
    uint64_t sum = 0;
    std::memcpy(&sum, bytes.data() + bytes.size() - sizeof(uint64_t), sizeof(sum));
    const uint8_t form = c.Raw<uint8_t>();
    Replay& r = read.replay;
    std::vector<uint8_t> text;
    // The version comes before the checksum: a later form of the file is another version's.
    if (form != kForm) {
        read.status = ReplayStatus::OtherVersion;
        read.error = kOtherVersion;
        return read;
    }
    if (Fnv(bytes.first(bytes.size() - sizeof(uint64_t))) != sum)
        return damaged("its checksum does not match");
    if (!c.Bytes(text, kMaxVersion)) return damaged("truncated");
    r.version.assign(text.begin(), text.end());
    r.contentStamp = c.Raw<uint64_t>();
    for (uint32_t& s : r.random.s) s = c.Raw<uint32_t>();
    r.random.draws = c.Raw<uint64_t>();
    engine::Time::Clocks& k = r.clocks;
    k.scale = c.Raw<float>();
    k.frameDelta = c.Raw<float>();
    k.realDelta = c.Raw<float>();
    k.realDeltaExact = c.Raw<double>();
    k.frameScaled = c.Raw<double>();
    k.scaledTime = c.Raw<double>();
    k.realTime = c.Raw<double>();
    k.physicsAccumulator = c.Raw<double>();
    k.frameCount = c.Raw<uint64_t>();
    k.physicsStep = c.Raw<float>();
    k.maxFrameDelta = c.Raw<float>();
    if (!c.Bytes(r.inputState, kMaxState)) return damaged("truncated");
    r.screenWidth = c.Raw<int32_t>();
    r.screenHeight = c.Raw<int32_t>();
    r.clockAtStart = c.Raw<int64_t>();
    if (!c.Bytes(r.record, kMaxRecord)) return damaged("truncated");
    for (int32_t* v : {&r.energy, &r.lentEnergy, &r.maxEnergy, &r.runsCount}) *v = c.Raw<int32_t>();
    const uint8_t flags = c.Raw<uint8_t>();
    int bit = 0;
    for (bool* b : {&r.isFirstRun, &r.isFirstLaunch, &r.wasReviewAsked, &r.isRewardedAdsLoaded,
                    &r.isInterstitialAdsLoaded, &r.builtBetweenFrames})
        *b = (flags >> bit++) & 1;
    r.speedPercent = c.Raw<int32_t>();
    const uint8_t choices = c.Raw<uint8_t>();
    r.reducedMotion = choices & 1;
    r.tapToHop = choices & 2;
    const uint8_t ads = c.Raw<uint8_t>();
    // May hold a value outside the enum until the range check further down.
    r.ads = static_cast<AdsKind>(ads);
    if (!c.Bytes(text, kMaxLocale)) return damaged("truncated");
    r.locale.assign(text.begin(), text.end());
    if (!c.Bytes(r.events, kMaxEvents)) return damaged("truncated");
    r.score = c.Raw<int32_t>();
    r.frames = c.Raw<uint64_t>();
    r.fingerprint = c.Raw<uint64_t>();
    if (!c.ok) return damaged("truncated");
    if (c.at != c.bytes.size()) return damaged("bytes after its end");
    // Tested before the ranges, so an intact file from another version is reported as such and not
    // as damaged.
    if (r.version != version || r.contentStamp != contentStamp) {
        read.status = ReplayStatus::OtherVersion;
        read.error = kOtherVersion;
        return read;
    }
    // Clocks a run could not have had: they would only stall or flood the playback.
    const bool clocksSound =
        std::isfinite(k.scale) && k.scale >= 0.f && k.scale <= 100.f &&
        std::isfinite(k.realDelta) && k.realDelta >= 0.f && k.realDelta <= 10.f &&
        std::isfinite(k.realDeltaExact) && k.realDeltaExact >= 0.0 && k.realDeltaExact <= 10.0 &&
        std::isfinite(k.frameScaled) && k.frameScaled >= 0.0 && k.frameScaled <= 10.0 &&
        std::isfinite(k.physicsStep) && k.physicsStep >= 0.001f && k.physicsStep <= 1.f &&
        std::isfinite(k.maxFrameDelta) && k.maxFrameDelta > 0.f && k.maxFrameDelta <= 10.f &&
        std::isfinite(k.scaledTime) && std::isfinite(k.realTime) &&
        std::isfinite(k.physicsAccumulator) && k.physicsAccumulator >= 0.0 &&
        k.physicsAccumulator <= 10.0;
    if (!clocksSound) return damaged("its clocks are out of range");
    if ((r.random.s[0] | r.random.s[1] | r.random.s[2] | r.random.s[3]) == 0)
        return damaged("its random state is empty");
    if (r.frames > (uint64_t{1} << 32)) return damaged("its length is out of range");
    if (r.screenWidth < 1 || r.screenHeight < 1 || r.screenWidth > kMaxScreenSide ||
        r.screenHeight > kMaxScreenSide)
        return damaged("its screen size is out of range");
    // Only the speeds the game offers: another would play a run no player could have had.
    const auto& speeds = core::Assists::kSpeeds;
    if (std::find(std::begin(speeds), std::end(speeds), r.speedPercent) == std::end(speeds))
        return damaged("its game speed is not one the game offers");
    if (ads >= static_cast<uint8_t>(AdsKind::Count) || (choices & ~3u) != 0)
        return damaged("its settings are out of range");
    // The cast matters: isalnum is undefined for negative char values. Codes such as "pt-BR" pass,
    // and so does an empty one.
    for (char ch : r.locale)
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '-' && ch != '_')
            return damaged("its language is not a language code");
    read.status = ReplayStatus::Ok;
    return read;
}

// One shared object, created on the first call and changeable through the reference.
ReplayIdentity& Identity() {
    static ReplayIdentity identity;
    return identity;
}

uint64_t ContentStamp(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code ec;
    for (const char* part : {"data", "panels", "locales"}) {
        const fs::path root = fs::path(folder) / part;
        // A missing part is skipped without an error and adds nothing to the stamp.
        if (!fs::is_directory(root, ec)) continue;
        for (auto it = fs::recursive_directory_iterator(root, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->is_regular_file(ec)) files.push_back(it->path());
    }
    // In name order: the same content stamps the same wherever it is unpacked.
    std::sort(files.begin(), files.end());
    uint64_t h = 1469598103934665603ull;
    for (const fs::path& f : files) {
        // Relative and with forward slashes, so neither the install folder nor the platform's
        // separator changes the stamp.
        const std::string name = f.lexically_relative(folder).generic_string();
        // The + 1 takes in the terminating zero, which keeps name and content apart: without it
        // "ab" holding "c" would hash like "a" holding "bc".
        h = Fnv({reinterpret_cast<const uint8_t*>(name.data()), name.size() + 1}, h);
        // Through the same bounded reader as the loaders: a file they would refuse is stamped
        // by its name and state alone.
        const storage::ReadResult read = storage::ReadFileLimited(f, storage::kLocaleFileLimit);
        const uint8_t state = static_cast<uint8_t>(read.status);
        h = read.status == storage::ReadStatus::Ok ? Fnv(read.bytes, h) : Fnv({&state, 1}, h);
    }
    return h;
}

}  // namespace run
