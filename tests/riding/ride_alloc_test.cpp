#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "riding/autopilot.h"
#include "tests/riding/ride_fixture.h"

// Counts heap allocations while `g_counting` is on. Replacing the global operators affects the
// whole test program, so outside the measured window they only pass through to malloc.
namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

void* Allocate(std::size_t n) {
    if (g_counting.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t n, std::align_val_t a) {
    if (g_counting.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    const auto align = static_cast<std::size_t>(a);
    if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Allocate(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void* operator new(std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

// Allocations of `frames` frames of one fixed step each, after the ride has settled.
template <class Drive>
long CountedFrames(ride_test::Ride& r, int frames, Drive&& drive) {
    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < frames; ++i) {
        drive();
        r.e.Frame(0.02f);
    }
    g_counting = false;
    return g_allocations.load();
}

TEST(RideAllocationTest, SteadyRidingAllocatesNothing) {
    ride_test::Ride r("alloc", {.bike = 0});
    r.e.log().SetCapture(false);
    Autopilot pilot;
    for (int i = 0; i < 150; ++i) {  // lift into the wheelie and settle there
        pilot.Step(r.e);
        r.e.Frame(0.02f);
    }
    ASSERT_FALSE(r.fw->onGround);
    const int steps = r.e.physics().stepCount();
    const long wheelie = CountedFrames(r, 200, [&] { pilot.Step(r.e); });
    EXPECT_EQ(r.e.physics().stepCount() - steps, 200);
    EXPECT_FALSE(r.crashed());
    EXPECT_EQ(wheelie, 0) << "allocations in 200 frames of a held wheelie";

    // Back on both wheels, riding on a throttle that comes and goes (finger drags only).
    pilot.Release(r.e);
    r.Run(2);
    int frame = 0;
    auto cruise = [&] { r.Throttle(40 + 10 * static_cast<float>(++frame % 20) / 20); };
    for (int i = 0; i < 100; ++i) {  // the same pattern first: event queues reach their size
        cruise();
        r.e.Frame(0.02f);
    }
    ASSERT_TRUE(r.fw->onGround);
    EXPECT_EQ(CountedFrames(r, 200, cruise), 0) << "allocations in 200 frames of cruising";
}

}  // namespace
