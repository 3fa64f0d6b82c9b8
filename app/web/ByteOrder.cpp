// The page's socket emulation asks for these two from the C library, whose build of them is
// missing from this toolchain's prebuilt one. WebAssembly is little-endian.
#include <emscripten.h>

#include <cstdint>

extern "C" EMSCRIPTEN_KEEPALIVE std::uint16_t htons(std::uint16_t value) {
    return __builtin_bswap16(value);
}
extern "C" EMSCRIPTEN_KEEPALIVE std::uint16_t ntohs(std::uint16_t value) {
    return __builtin_bswap16(value);
}
