// The language file loader: the input is Languages/en_US.json (a refused one falls back to a
// small Russian file); every key loaded must look up.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "localization/localization_manager.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace fs = std::filesystem;

namespace {

struct Rig {
    fs::path assets;
    bp::Engine* engine = nullptr;
    LocalizationManager* manager = nullptr;
};

// Built on the first call and kept for the whole process, so later inputs run against the same
// engine and manager, and state left by one input is there for the next.
Rig& TheRig() {
    static Rig rig = [] {
        Rig r;
        const fs::path root = fs::temp_directory_path() / "bp_fuzz_language";
        r.assets = root / "assets";
        fs::create_directories(r.assets / "Languages");
        fs::create_directories(root / "data");
        // Each temporary stream closes at the end of its statement, so both files are complete on
        // disk before the engine and scene are made.
        std::ofstream(r.assets / "Languages" / "ru_RU.json")
            << R"({"items":[{"key":"GIFT","value":"Подарок"}]})";
        std::ofstream(r.assets / "Languages" / "en_US.json") << R"({"items":[]})";
        r.engine = new bp::Engine(bp::EngineConfig{.dataDir = (root / "data").string(),
                                                   .assetsDir = r.assets.string(),
                                                   .language = "en"});
        r.engine->log().SetEcho(false);
        r.engine->RegisterScene(0, "Texts", [&r](bp::Engine& e) {
            r.manager = &e.CreateObject("LocalizationManager").AddComponent<LocalizationManager>();
        });
        // The scene builder fills r.manager through a reference to this local, so the load has to
        // happen before r is returned.
        r.engine->LoadSceneImmediate(0);
        return r;
    }();
    return rig;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Rig& rig = TheRig();
    {
        // Truncating keeps the tail of a longer earlier input out of this one; the enclosing block
        // closes the stream before the manager reads the file.
        std::ofstream out(rig.assets / "Languages" / "en_US.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    LocalizationManager& m = *rig.manager;
    m.LoadLocalizedText(LocalizationManager::kEnglish);
    if (!LocalizationManager::IsKnownLanguage(m.currentLanguage)) std::abort();
    // Only presence is checked here, so a key listed twice with different values passes.
    for (const auto& item : m.loadedData.items)
        if (m.localizedText.count(item.key) == 0) std::abort();
    for (const auto& [key, value] : m.localizedText)
        if (m.GetLocalizedValue(key) != value) std::abort();
    // An unknown key may throw. A normal return is accepted only if the map holds the key, since
    // the input itself may define it.
    try {
        (void)m.GetLocalizedValue("\x01 no such key");
        if (m.localizedText.count("\x01 no such key") == 0) std::abort();
    } catch (const LocalizedKeyNotFound&) {
    }
    return 0;
}
