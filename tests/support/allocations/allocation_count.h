// Counts heap allocations: a program linked with this gets a global operator new (every form)
// that counts each call on the calling thread before it takes memory from malloc, so a test or a
// benchmark can ask how many allocations a piece of work made. Drivers' own malloc calls and
// other threads are not counted.
#pragma once

#include <cstdint>

namespace lv::test {

// Allocations made through operator new on this thread since it started.
uint64_t allocationsOnThisThread();

}  // namespace lv::test
