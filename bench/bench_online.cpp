// What a score server that fails costs a ride: the real "Game" scene ridden by the autopilot,
// paced at 60 frames a second of real time (so the games service's retries and timeouts fall
// inside the ride), with the games service local, or online against a peer that answers 500,
// one that takes the connection and never answers, and a port nobody listens on. The menu
// before each ride queues a report, so the service keeps trying all through it. Prints each
// frame's own work (the pacing's sleep left out) and its ratio to the local service's.
//
//   bench_online [--seconds 20]

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "data/crypto.h"
#include "data/save_json.h"
#include "engine/engine.h"
#include "platform/device.h"
#include "scenes/game_setup.h"
#include "sdk/ads_sdk.h"
#include "sdk/online_games_services.h"
#include "tests/sdk/online_loopback_peer.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Figures {
    double mean = 0, p50 = 0, p99 = 0, max = 0;  // ms of work a frame
    int frames = 0;
    int queued = 0;
    int exchanges = 0;  // connections the peer took
};

Figures Ride(const std::string& server, double seconds, const ::test_support::LoopbackPeer* peer) {
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("bp_bench_online_" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        auto save = SaveFromJson(
            R"({"name":"Bencher","score":500,"bikeSel":3,"gotBikes":[3],"gotSuits":[0],"chapters":[]})");
        std::string error;
        bp::WriteFileAtomic(bp::JoinPath(dir, "Save.json"), *Crypto::Encrypt(SaveToJson(*save)), &error);
    }
    bp::EngineConfig config;
    config.dataDir = dir;
    config.assetsDir = BP_SOURCE_ASSETS_DIR;
    config.language = "en";
    config.flags = {"autopilot"};
    config.server = server;
    Figures f;
    {
        bp::Engine e(config);
        e.log().SetEcho(false);
        e.ads().latencySeconds = 0;
        bp::RegisterScenes(e);
        e.LoadSceneImmediate(0);  // the menu signs in and reports the total
        for (int i = 0; i < 10; ++i) e.Frame(1.0f / 60);
        e.LoadSceneImmediate(6);
        std::vector<double> work;
        const auto period = std::chrono::microseconds(16667);
        auto next = Clock::now();
        const auto end = next + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        while (Clock::now() < end) {
            const auto t0 = Clock::now();
            e.Frame(1.0f / 60);
            work.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            next += period;
            std::this_thread::sleep_until(next);
        }
        std::sort(work.begin(), work.end());
        for (double w : work) f.mean += w;
        f.frames = static_cast<int>(work.size());
        f.mean /= std::max(1, f.frames);
        f.p50 = work[work.size() / 2];
        f.p99 = work[work.size() * 99 / 100];
        f.max = work.back();
        if (auto* online = dynamic_cast<bp::OnlineGamesServices*>(&e.games())) f.queued = online->state().queued;
        if (peer) f.exchanges = peer->accepted();
    }
    std::filesystem::remove_all(dir);
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 20;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atof(argv[i + 1]);
    const ::test_support::LoopbackPeer failing(::test_support::LoopbackPeer::Answer(500, R"({"error":"oops"})"));
    const ::test_support::LoopbackPeer silent;
    struct Case {
        const char* name;
        std::string server;
        const ::test_support::LoopbackPeer* peer;
    };
    const std::vector<Case> cases = {
        {"local service", "", nullptr},
        {"server answers 500", failing.url(), &failing},
        {"server never answers", silent.url(), &silent},
        {"nobody listens", "http://127.0.0.1:" + std::to_string(::test_support::FreePort()), nullptr},
    };
    std::printf("%-22s %7s %9s %9s %9s %9s %8s %7s %10s\n", "games service", "frames", "mean ms", "p50 ms",
                "p99 ms", "max ms", "mean/loc", "queued", "exchanges");
    std::optional<Figures> local;
    for (const Case& c : cases) {
        const Figures f = Ride(c.server, seconds, c.peer);
        if (!local) local = f;
        std::printf("%-22s %7d %9.3f %9.3f %9.3f %9.3f %8.2f %7d %10d\n", c.name, f.frames, f.mean, f.p50, f.p99,
                    f.max, f.mean / std::max(1e-9, local->mean), f.queued, f.exchanges);
    }
    return 0;
}
