// The --script parser and player: text in; a refused script names its line, an accepted one
// plays through every frame it names on a small scene with a UI object to aim at.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <set>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "platform/script.h"
#include "fuzz/target_scene.h"

namespace {

bp::Engine& TheEngine() { return fuzz::TargetSceneEngine("bp_fuzz_script"); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    bp::Script script;
    std::string error;
    if (!script.Parse(text, &error)) {
        if (error.rfind("script line ", 0) != 0) std::abort();
        return 0;
    }
    std::set<long> frames;
    for (const auto& c : script.commands()) {
        if (c.frame < 0) std::abort();
        frames.insert(c.frame);
    }
    bp::Engine& e = TheEngine();
    int played = 0;
    for (long f : frames) {
        if (++played > 64) break;
        script.Apply(e, f);
        e.Frame(1.0f / 60);
        script.Apply(e, f == std::numeric_limits<long>::max() ? f : f + 1);
        e.Frame(1.0f / 60);
    }
    if (played <= 64 && !script.finished()) std::abort();  // every frame named was played
    return 0;
}
