// Counts heap allocations: a program linked with this gets a global operator new (every form)
// that counts each call on the calling thread before it takes memory from malloc, and a count of
// every block the malloc family hands out on the calling thread (operator new's, and C code's:
// SDL, the GL driver and the other libraries), so a test or a benchmark can ask how many
// allocations a piece of work made. Other threads are not counted.
#pragma once

#include <cstdint>

namespace lv::test {

// Allocations made through operator new on this thread since it started.
uint64_t allocationsOnThisThread();
// Blocks taken from malloc, calloc, realloc and the aligned forms on this thread since it
// started: every operator new above, and the C code's own.
uint64_t heapBlocksOnThisThread();

}  // namespace lv::test
