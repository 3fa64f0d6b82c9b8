#pragma once
// Memory of scene objects and components, kept for the next ones instead of going back to the
// heap: a scene is built anew for every run, so a run's objects find the blocks the last run
// left, and building one costs no heap allocation for them once the first has been played.

#include <cstddef>

namespace engine::recycle {

// A block of at least `size` bytes, aligned as operator new aligns; from the kept ones when
// one of its size class is there.
void* Take(std::size_t size);
// Gives back a block from Take with the size it was asked with.
void Give(void* block, std::size_t size) noexcept;

}  // namespace engine::recycle
