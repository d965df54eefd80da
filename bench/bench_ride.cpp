// One frame of a ride with exactly one fixed step in it: every component's physics and frame
// step, the Box2D step and the contact hooks, as the game runs them. Goal: under 20 us.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "riding/autopilot.h"
#include "tests/riding/ride_fixture.h"

namespace {

// Held wheelie: the autopilot moves the throttle finger every frame.
void BM_RideStepWheelie(benchmark::State& state) {
    ride_test::Ride r("bench_wheelie", {.bike = static_cast<int>(state.range(0))});
    r.e.log().SetCapture(false);
    Autopilot pilot;
    for (int i = 0; i < 150; ++i) {
        pilot.Step(r.e);
        r.e.Frame(0.02f);
    }
    for (auto _ : state) {
        pilot.Step(r.e);
        r.e.Frame(0.02f);
        // A held wheelie creeps toward top speed, where it cannot be held: keep it steady.
        r.fw->speed = std::min(r.fw->speed, 80.0f);
    }
    state.counters["upAngle"] = r.fw->upAngle;
    state.counters["crashed"] = r.crashed();
}
BENCHMARK(BM_RideStepWheelie)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond);

// Both wheels down at a steady throttle.
void BM_RideStepCruise(benchmark::State& state) {
    ride_test::Ride r("bench_cruise", {.bike = 0});
    r.e.log().SetCapture(false);
    r.Throttle(45);
    r.Run(1);
    for (auto _ : state) r.e.Frame(0.02f);
    state.counters["speed"] = r.fw->speed;
}
BENCHMARK(BM_RideStepCruise)->Unit(benchmark::kMicrosecond);

// Standing still, front planted (the bike before the first press).
void BM_RideStepStanding(benchmark::State& state) {
    ride_test::Ride r("bench_stand", {.bike = 0});
    r.e.log().SetCapture(false);
    for (auto _ : state) r.e.Frame(0.02f);
}
BENCHMARK(BM_RideStepStanding)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
