// The replaced global operator new and delete behind allocation_count.h: malloc and free (so the
// sanitizers still see every block), with a per-thread count of the allocations.
#include "tests/support/allocations/allocation_count.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

// Sends the replaced forms of new to malloc or posix_memalign and the replaced forms of delete to
// free, adding one to a per-thread counter before each request, so failed requests count too.
// Nothing sets the counter back, so a caller measures a piece of work as the difference between
// two readings.
thread_local uint64_t t_allocations = 0;

void* allocate(std::size_t size) {
    ++t_allocations;
    // malloc(0) may return null, which would look like exhausted memory here, so an empty request
    // asks for 1 byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    ++t_allocations;
    // posix_memalign refuses an alignment below the size of a pointer, so 4 becomes 8 on a 64-bit
    // platform.
    const std::size_t a = std::max(static_cast<std::size_t>(alignment), sizeof(void*));
    void* p = nullptr;
    if (posix_memalign(&p, a, size ? size : 1) != 0) throw std::bad_alloc();
    return p;
}

}  // namespace

namespace lv::test {

uint64_t allocationsOnThisThread() {
    return t_allocations;
}

}  // namespace lv::test

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
// Reports failure by returning null. It cannot go through allocate, whose throw would end the
// program in a noexcept function.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++t_allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    ++t_allocations;
    return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocateAligned(size, alignment);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
// Memory from posix_memalign is released with plain free, so the alignment is not needed.
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
