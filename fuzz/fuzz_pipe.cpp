// The --pipe line protocol: input lines in, played a frame each on a small scene. A line that
// does not parse is told on the error stream and the frame runs without it; every state line
// is one JSON object; only the end of input ends the run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/log.h"
#include "platform/pipe_player.h"
#include "fuzz/target_scene.h"

namespace {

bp::Engine& TheEngine() { return fuzz::TargetSceneEngine("bp_fuzz_pipe"); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::istringstream in(input);
    std::ostringstream out, err;
    bp::Engine& e = TheEngine();
    bp::PipePlayer pipe(in, out, err, [](bp::Engine&, nlohmann::ordered_json& j) { j["probe"] = true; });
    size_t lines = 0;
    for (char c : input) lines += c == '\n';
    if (!input.empty() && input.back() != '\n') ++lines;
    long frame = 0;
    for (; frame < 64; ++frame) {
        pipe.WriteState(e, frame);
        const size_t told = err.str().size();
        if (!pipe.ReadCommands(frame)) break;
        if (err.str().size() != told && err.str().find("--pipe frame", told) == std::string::npos) std::abort();
        pipe.Apply(e, frame);
        e.Frame(1.0f / 60);
    }
    // Every line was a frame, until the input ran out.
    if (frame < 64 && static_cast<size_t>(frame) != lines) std::abort();
    std::istringstream states(out.str());
    for (std::string line; std::getline(states, line);) {
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object() || !j.contains("frame") || !j.contains("probe")) std::abort();
    }
    e.SetTimeScale(1);
    return 0;
}
