/*
 * Sends the replaced forms of operator new through two helpers, one over malloc and one over
 * aligned_alloc, and the matching deletes to free, which accepts memory from both. Turn `counting`
 * on around the measured code and read `allocations` afterwards. Nothing here resets the total, so
 * clear it or compare two readings.
 */
#pragma once

// Replaces the global allocation operators of a program with ones that count heap
// allocations while `alloc_counter::counting` is on (and only pass through to malloc
// otherwise). Include it in exactly one source file of a program.

#include <atomic>
#include <cstdlib>
#include <new>

namespace alloc_counter {
inline std::atomic<bool> counting{false};
inline std::atomic<long> allocations{0};

inline void* Allocate(std::size_t n) {
    // Counted before the memory is requested, so a failed attempt counts too. Relaxed order is
    // enough because no other data depends on the counter.
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

inline void* AllocateAligned(std::size_t n, std::align_val_t a) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    const auto align = static_cast<std::size_t>(a);
    // The size is rounded up to a multiple of the alignment: 20 bytes at 16 become 32.
    if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
    throw std::bad_alloc();
}
}  // namespace alloc_counter

void* operator new(std::size_t n) { return alloc_counter::Allocate(n); }
void* operator new[](std::size_t n) { return alloc_counter::Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return alloc_counter::Allocate(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void* operator new(std::size_t n, std::align_val_t a) { return alloc_counter::AllocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return alloc_counter::AllocateAligned(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
