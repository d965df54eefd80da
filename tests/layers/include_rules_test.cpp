// The layers' include rules (docs/layout.md): engine/ under platform/ under sdk/ under the game,
// and no SDL, OpenAL or Emscripten in the engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Breach treats these folders as the game layer, and Breaches scans them after engine, platform
// and sdk. A folder absent from this list is neither scanned nor held to the game's rule, so a new
// game folder has to be added here.
const std::vector<std::string> kGameFolders = {"data",  "riding",       "run",   "traffic",
                                               "scenery", "menus",      "localization",
                                               "audio", "services",     "scenes"};

// substr clamps to the length of s, so a prefix longer than the text compares unequal instead of
// throwing: "AL" against "AL/" gives false.
bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// The header an #include line names, with its delimiters ("x/y.h" or <x.h>); empty for any
// other line.
std::string IncludedHeader(std::string_view line) {
    // The lambda captures line by reference, so each call eats blanks from the same view that the
    // steps below keep shortening.
    auto skipSpace = [&] {
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    };
    // Blanks may stand before and after the '#', so both places are skipped: `  #  include
    // "scenes/templates.h"` still yields "scenes/templates.h" in its quotes.
    skipSpace();
    if (line.empty() || line.front() != '#') return {};
    line.remove_prefix(1);
    skipSpace();
    if (!StartsWith(line, "include")) return {};
    line.remove_prefix(7);
    skipSpace();
    if (line.empty() || (line.front() != '"' && line.front() != '<')) return {};
    const char close = line.front() == '"' ? '"' : '>';
    // The search starts at 1 because an opening quote is the same character as the closing one;
    // from 0 it would find itself. The delimiters stay in the result, since Breach tells the two
    // include forms apart by the first character.
    const size_t end = line.find(close, 1);
    return end == std::string_view::npos ? std::string{} : std::string(line.substr(0, end + 1));
}

// Why a file in `folder` may not include `header` (as IncludedHeader gives it); empty if it may.
std::string Breach(const std::string& folder, const std::string& header) {
    // This catches the empty string that stands for a line without an include, and keeps size() -
    // 2 below from wrapping round.
    if (header.size() < 2) return {};
    const std::string name = header.substr(1, header.size() - 2);
    const bool system = header.front() == '<';
    const bool isEngine = folder == "engine", isPlatform = folder == "platform", isSdk = folder == "sdk";
    const bool isGame =
        std::find(kGameFolders.begin(), kGameFolders.end(), folder) != kGameFolders.end();
    // Angle-bracket headers are judged by prefix and return inside this block. "SDL" has no slash
    // or dot, so it covers both SDL.h and SDL_ttf.h. Box2D is refused to the game alone, because
    // the engine is allowed to use it.
    if (system) {
        const bool sdl = StartsWith(name, "SDL"), openal = StartsWith(name, "AL/");
        const bool emscripten = StartsWith(name, "emscripten");
        if (isEngine && (sdl || openal || emscripten)) return "the engine talks to no SDL, OpenAL or Emscripten";
        if (isGame && (sdl || openal || emscripten || StartsWith(name, "box2d/")))
            return "the game reaches SDL, OpenAL and Box2D through engine/ and platform/";
        return {};
    }
    // With no slash, find gives npos and the whole name becomes top: "engine/ui.h" gives "engine",
    // while a bare "ui.h" gives "ui.h", which no layer's list holds and so counts as a breach.
    const std::string top = name.substr(0, name.find('/'));
    std::vector<std::string> allowed;
    if (isEngine) allowed = {"engine"};
    if (isPlatform) allowed = {"engine", "platform"};
    if (isSdk) allowed = {"engine", "platform", "sdk"};
    // Game folders get no list, so their quoted includes are unrestricted.
    if (allowed.empty()) return {};
    if (std::find(allowed.begin(), allowed.end(), top) != allowed.end()) return {};
    // The list is joined in layer order; for platform the text reads "platform/ may include only
    // engine/, platform/".
    return folder + "/ may include only " + [&] {
        std::string s;
        for (const auto& a : allowed) s += (s.empty() ? "" : ", ") + a + "/";
        return s;
    }();
}

// Every breach under root, as "folder/file:line: header: why".
std::vector<std::string> Breaches(const fs::path& root) {
    std::vector<std::string> out;
    std::vector<std::string> folders = {"engine", "platform", "sdk"};
    folders.insert(folders.end(), kGameFolders.begin(), kGameFolders.end());
    for (const auto& folder : folders) {
        // With an error code, a folder that does not exist gives false rather than an exception,
        // so a partial tree such as the one in FindsABreachDeepInAFolder can be scanned.
        std::error_code ec;
        if (!fs::is_directory(root / folder, ec)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder, ec)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            std::ifstream in(entry.path());
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                const std::string header = IncludedHeader(line);
                if (const std::string why = Breach(folder, header); !why.empty())
                    out.push_back(fs::relative(entry.path(), root).string() + ":" + std::to_string(n) +
                                  ": " + header + ": " + why);
            }
        }
    }
    // Folders come in list order, but the directory iterator promises no order for the files
    // inside them, so a caller that compares entries must sort first.
    return out;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

TEST(IncludeRules, EveryFolderKeepsToItsLayer) {
    const fs::path root = BP_SOURCE_DIR;
    // Breaches skips absent folders, so a wrong root would yield an empty list and a false pass.
    // This known file proves the root first.
    ASSERT_TRUE(fs::is_regular_file(root / "engine" / "engine.h")) << root;
    const auto breaches = Breaches(root);
    EXPECT_TRUE(breaches.empty()) << Joined(breaches);
}

// Each line runs through IncludedHeader and Breach together. The allowed cases sit close to the
// refused ones: box2d passes in engine but not in riding, and a commented-out include is no
// include.
TEST(IncludeRules, TellsEachStrayIncludeFromAnAllowedOne) {
    struct Case {
        const char* folder;
        const char* line;
        bool breach;
    };
    const Case cases[] = {
        {"engine", "#include <SDL.h>", true},
        {"engine", "#include <SDL_ttf.h>", true},
        {"engine", "#include <AL/alc.h>", true},
        {"engine", "#include <emscripten/html5.h>", true},
        {"engine", "#include \"platform/device.h\"", true},
        {"engine", "#include \"sdk/ads_sdk.h\"", true},
        {"engine", "#include \"data/save.h\"", true},
        {"engine", "  #  include \"scenes/templates.h\"", true},
        {"platform", "#include \"menus/shop.h\"", true},
        {"platform", "#include \"sdk/ads_sdk.h\"", true},
        {"sdk", "#include \"run/goal.h\"", true},
        {"sdk", "#include \"localization/localization_manager.h\"", true},
        {"riding", "#include <box2d/box2d.h>", true},
        {"menus", "#include <SDL.h>", true},
        {"engine", "#include <box2d/box2d.h>", false},
        {"engine", "#include \"engine/ui.h\"", false},
        {"engine", "#include <vector>", false},
        {"engine", "// #include <SDL.h>", false},
        {"platform", "#include <SDL.h>", false},
        {"platform", "#include \"engine/engine.h\"", false},
        {"sdk", "#include \"platform/device.h\"", false},
        {"sdk", "#include <sqlite3.h>", false},
        {"riding", "#include \"engine/physics.h\"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!Breach(c.folder, IncludedHeader(c.line)).empty(), c.breach) << c.folder << ": " << c.line;
}

TEST(IncludeRules, FindsABreachDeepInAFolder) {
    test_support::TempDir dir;
    const fs::path root = dir.path();
    fs::create_directories(root / "engine" / "deep");
    fs::create_directories(root / "platform");
    std::ofstream(root / "engine" / "deep" / "x.cpp") << "#include \"engine/x.h\"\n\n#include <SDL.h>\n";
    std::ofstream(root / "platform" / "y.h") << "#pragma once\n#include \"traffic/lanes.h\"\n";
    std::ofstream(root / "platform" / "notes.txt") << "#include \"traffic/lanes.h\"\n";
    auto breaches = Breaches(root);
    std::sort(breaches.begin(), breaches.end());
    // Exactly two, because notes.txt holds the same bad include but has the wrong extension. It is
    // an ASSERT since the next lines index both entries.
    ASSERT_EQ(breaches.size(), 2u) << Joined(breaches);
    EXPECT_TRUE(StartsWith(breaches[0], "engine/deep/x.cpp:3: <SDL.h>")) << breaches[0];
    EXPECT_TRUE(StartsWith(breaches[1], "platform/y.h:2: \"traffic/lanes.h\"")) << breaches[1];
}

}  // namespace
