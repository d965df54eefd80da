// The preference store's file: bytes in as prefs.json. What it loads are texts; a file it
// refuses is kept aside; and what it writes back loads again to the same values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/log.h"
#include "platform/prefs.h"

namespace fs = std::filesystem;

namespace {

struct Rig {
    fs::path dir;
    bp::Log log;
};

Rig& TheRig() {
    static Rig* rig = [] {
        auto* r = new Rig;
        r->dir = fs::temp_directory_path() / "bp_fuzz_prefs";
        fs::create_directories(r->dir);
        r->log.SetEcho(false);
        return r;
    }();
    return *rig;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Rig& rig = TheRig();
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(rig.dir, ec)) fs::remove_all(entry.path(), ec);
    const std::string path = (rig.dir / "prefs.json").string();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    bp::Prefs prefs(path, rig.log);
    // A refused file is moved aside whole, never lost.
    const bool kept = fs::exists(path);
    if (!kept && !fs::exists(path + ".damaged-1")) std::abort();
    if (!kept && fs::file_size(path + ".damaged-1") != size) std::abort();

    // A change writes the whole store; it loads back to the same values.
    prefs.SetString("fuzz-probe", std::string(reinterpret_cast<const char*>(data), size > 16 ? 16 : size));
    const bp::Prefs again(path, rig.log);
    if (!again.HasKey("fuzz-probe")) std::abort();
    for (const char* key : {"Language", "Server", "fuzz-probe", ""})
        if (prefs.HasKey(key) && again.HasKey(key) && key != std::string("fuzz-probe") &&
            prefs.GetString(key) != again.GetString(key))
            std::abort();
    rig.log.ClearCaptured();
    return 0;
}
