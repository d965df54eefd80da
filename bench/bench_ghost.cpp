// The best-run ghost's cost: recording one sample, a ride's frame (one fixed step) with the
// level statistics alone and with the recorder and the ghost beside them, and writing a whole
// track. Goals: no heap allocation in a recorded step, at most 1 us more per fixed step.
//
// Every benchmark also reports "allocs_per_step": heap allocations counted while it ran,
// divided by its iterations.

#include <benchmark/benchmark.h>

#include <algorithm>

#include "riding/autopilot.h"
#include "run/ghost_file.h"
#include "tests/riding/ride_fixture.h"
#include "tests/run/ghost_test_util.h"
#include "tests/support/alloc_counter.h"

namespace {

long StartCounting() {
    alloc_counter::counting = true;
    return alloc_counter::allocations.load();
}

void CountAllocations(benchmark::State& state, long before) {
    alloc_counter::counting = false;
    state.counters["allocs_per_step"] = static_cast<double>(alloc_counter::allocations.load() - before) /
                                        static_cast<double>(state.iterations());
}

// One sample into a track made when the ride starts (halving as it fills, as a long run does).
void BM_TrackRecord(benchmark::State& state) {
    GhostTrack track;
    track.Reserve();
    int step = 0;
    const long before = StartCounting();
    for (auto _ : state) {
        track.Record(ghost_test::WheelieStep(step, static_cast<float>(step) * 0.5f, 120));
        ++step;
        benchmark::ClobberMemory();
    }
    CountAllocations(state, before);
    state.counters["samples"] = static_cast<double>(track.size());
}
BENCHMARK(BM_TrackRecord);

// A held wheelie with the level statistics; with Arg 1 the recorder records every step and
// the ghost of the run so far (as the best run) is posed every frame, in view.
void BM_RideStepRecorded(benchmark::State& state) {
    const bool recording = state.range(0) != 0;
    ride_test::Ride r(recording ? "bench_ghost_on" : "bench_ghost_off", {.bike = 0});
    r.e.log().SetCapture(false);
    RunRecorder* recorder = nullptr;
    GameStatistic* gs = nullptr;
    if (recording) {
        recorder = &ghost_test::AddRecording(r.e);
    } else {
        bp::GameObject& o = r.e.CreateObject("GameStatistic");
        o.SetTag("GameStatistic");
        o.AddComponent<GameStatistic>();
    }
    Autopilot pilot;
    for (int i = 0; i < 150; ++i) {
        pilot.Step(r.e);
        r.e.Frame(0.02f);
        r.fw->speed = std::min(r.fw->speed, 80.0f);
        if (!gs) gs = r.e.FindWithTag("GameStatistic")->GetComponent<GameStatistic>();
        gs->levelDistance = 1e9f;  // the benchmark rides on past any finish
    }
    // The run so far as the best, again every 1000 frames (untimed): its ghost rides on at
    // the last speed just ahead of the bike, in view.
    const auto keepGhostInView = [&] {
        alloc_counter::counting = false;
        recorder->best = recorder->run;
        alloc_counter::counting = true;
    };
    if (recorder) recorder->best = recorder->run;
    for (int i = 0; i < 2; ++i) {  // the ghost's pictures are made, then start
        pilot.Step(r.e);
        r.e.Frame(0.02f);
    }
    int frame = 0;
    const int steps = r.e.physics().stepCount();
    const long before = StartCounting();
    for (auto _ : state) {
        pilot.Step(r.e);
        r.e.Frame(0.02f);
        // A held wheelie creeps toward top speed, where it cannot be held: keep it steady.
        r.fw->speed = std::min(r.fw->speed, 80.0f);
        if (recorder && ++frame % 1000 == 0) {
            state.PauseTiming();
            keepGhostInView();
            state.ResumeTiming();
        }
    }
    CountAllocations(state, before);
    state.counters["steps_per_frame"] =
        static_cast<double>(r.e.physics().stepCount() - steps) / static_cast<double>(state.iterations());
    state.counters["crashed"] = r.crashed();
    if (recorder) {
        state.counters["ghost_shown"] = r.e.FindObjectOfType<Ghost>()->shown();
        state.counters["ghost_offset"] = r.e.FindObjectOfType<Ghost>()->offset();
    }
}
BENCHMARK(BM_RideStepRecorded)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The longest level's track to bytes, as the finish writes it once.
void BM_EncodeLongestLevel(benchmark::State& state) {
    const GhostTrack run = ghost_test::WheelieRun(5500, 150);
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string file = ghost_file::Encode(run);
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["samples"] = static_cast<double>(run.size());
}
BENCHMARK(BM_EncodeLongestLevel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
