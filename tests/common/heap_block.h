#pragma once
// Heap blocks at any alignment from plain malloc, for tests that replace the global
// allocation functions. std::aligned_alloc is missing from some C libraries (MinGW's
// msvcrt), and memory from _aligned_malloc must not reach free(): here every block,
// aligned or not, keeps malloc's own pointer just before the address handed out, so one
// heap_block_free serves all the replaced deletes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace zembrik::test_heap {

// align: a power of two. Throws std::bad_alloc when malloc fails or the size overflows.
inline void* heap_block_alloc(std::size_t size, std::size_t align = alignof(std::max_align_t)) {
    if (align < alignof(std::max_align_t)) align = alignof(std::max_align_t);
    const std::size_t extra = align + sizeof(void*);
    if (size > SIZE_MAX - extra) throw std::bad_alloc();
    void* raw = std::malloc(size + extra);
    if (raw == nullptr) throw std::bad_alloc();
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(raw) + sizeof(void*);
    const std::uintptr_t aligned = (first + align - 1) & ~static_cast<std::uintptr_t>(align - 1);
    reinterpret_cast<void**>(aligned)[-1] = raw;
    return reinterpret_cast<void*>(aligned);
}

inline void heap_block_free(void* p) {
    if (p != nullptr) std::free(static_cast<void**>(p)[-1]);
}

} // namespace zembrik::test_heap
