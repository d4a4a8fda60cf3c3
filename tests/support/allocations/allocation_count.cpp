// The replaced global operator new and delete behind allocation_count.h: malloc and free (so the
// sanitizers still see every block), with a per-thread count of the allocations. The malloc
// family is counted under AddressSanitizer by its allocator's hook, else by taking the program's
// malloc, calloc, realloc and aligned forms in front of the C library's own (free is left to it:
// the blocks are the C library's).
#include "tests/support/allocations/allocation_count.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's allocator hook (its header is not installed with every compiler).
extern "C" int __sanitizer_install_malloc_and_free_hooks(
    void (*onMalloc)(const volatile void*, std::size_t), void (*onFree)(const volatile void*));
#else
#include <cerrno>
#endif

namespace {

thread_local uint64_t t_allocations = 0;
// Plain and zero-initialised: thread-local storage of the program itself, which malloc can
// touch without allocating (a thread's first call included).
thread_local uint64_t t_heapBlocks = 0;

#if defined(__SANITIZE_ADDRESS__)
void countBlock(const volatile void*, std::size_t) {
    ++t_heapBlocks;
}
void noteFree(const volatile void*) {}
// Installed before main, so every block of the run is counted.
[[maybe_unused]] const int kHooked = __sanitizer_install_malloc_and_free_hooks(countBlock, noteFree);
#endif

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

uint64_t heapBlocksOnThisThread() {
    return t_heapBlocks;
}

}  // namespace lv::test

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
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

#if !defined(__SANITIZE_ADDRESS__)
// The C library's own allocator, under the names it exports for programs that stand in front of
// it; the blocks go back through its free.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);

void* malloc(std::size_t size) {
    ++t_heapBlocks;
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    ++t_heapBlocks;
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
    if (size) ++t_heapBlocks;
    return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
    ++t_heapBlocks;
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    ++t_heapBlocks;
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    ++t_heapBlocks;
    void* p = __libc_memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
}
#endif
