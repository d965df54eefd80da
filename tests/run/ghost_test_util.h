#pragma once

// Made-up runs for the ghost's tests and benchmarks (free of GoogleTest).

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "run/game_statistic.h"
#include "run/ghost.h"
#include "run/ghost_track.h"
#include "run/run_recorder.h"

namespace ghost_test {

// A wheelie ridden like a player's: the speed climbs to `kmh` and holds, the nose swings
// about 62 degrees (with a landing every `wheelieSeconds`), the front wheel's height follows
// the angle. Recorded one sample a step of 0.02 s until `metres`.
inline TrackSample WheelieStep(int step, float distance, float kmh, float wheelieSeconds = 12) {
    const float t = static_cast<float>(step) * 0.02f;
    TrackSample s;
    s.distance = distance;
    s.speed = kmh * std::min(1.0f, 0.2f + t / 8);
    const float phase = std::fmod(t, wheelieSeconds);
    const bool down = phase < 1.0f;  // a second with the front down before each wheelie
    s.angle = down ? 0.4f * std::sin(t * 9) : 62 + 4 * std::sin(t * 2.3f) + 1.5f * std::sin(t * 11);
    s.rearY = -14.1f;
    s.frontY = s.rearY + 4.6f * std::sin(s.angle * 3.14159265f / 180);
    s.frontOnGround = down;
    s.rearOnGround = true;
    return s;
}

inline GhostTrack WheelieRun(float metres, float kmh, int chapter = 0, int level = 0,
                             float score = 1500) {
    GhostTrack track;
    track.Reserve();
    track.chapter = chapter;
    track.level = level;
    track.score = score;
    float distance = 0;
    for (int step = 0; distance < metres; ++step) {
        const TrackSample s = WheelieStep(step, distance, kmh);
        distance = std::min(metres, distance + s.speed * 0.02f / 3.6f);
        TrackSample at = s;
        at.distance = distance;
        track.Record(at);
    }
    return track;
}

// A level run's statistics with the recorder, and the ghost, added to a ride scene built
// without them (they start in the next frame).
inline RunRecorder& AddRecording(bp::Engine& e) {
    bp::GameObject& o = e.CreateObject("GameStatistic");
    o.SetTag("GameStatistic");
    o.AddComponent<GameStatistic>();
    auto& recorder = o.AddComponent<RunRecorder>();
    e.CreateObject("Ghost").AddComponent<Ghost>().recorder = &recorder;
    return recorder;
}

}  // namespace ghost_test
