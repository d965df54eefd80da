// The local games service's store: the input's first byte gives the length of a player's name
// that follows it, the rest is the bytes of GamesServices.db. Whatever the file holds, the
// service opens (a damaged file is kept aside and it starts afresh) or says why; a board it
// reads is ranked and its names are no longer than a name; a report it keeps is on the board.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/text_safety.h"
#include "sdk/local_games_services.h"

namespace fs = std::filesystem;

namespace {

struct Rig {
    fs::path dir;
    bp::Engine* engine = nullptr;
};

Rig& TheRig() {
    static Rig* rig = [] {
        auto* r = new Rig;
        r->dir = fs::temp_directory_path() / "bp_fuzz_games_store";
        fs::create_directories(r->dir);
        r->engine = new bp::Engine(bp::EngineConfig{.dataDir = r->dir.string()});
        r->engine->log().SetEcho(false);
        return r;
    }();
    return *rig;
}

size_t Characters(const std::string& s) {
    size_t n = 0;
    for (size_t i = 0, len = 1; i < s.size(); i += len, ++n) bp::DecodeUtf8(s, i, &len);
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    Rig& rig = TheRig();
    bp::Engine& e = *rig.engine;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(rig.dir, ec)) fs::remove_all(entry.path(), ec);
    const size_t nameBytes = std::min<size_t>(data[0] % 32, size - 1);
    const std::string name(reinterpret_cast<const char*>(data) + 1, nameBytes);
    {
        std::ofstream out((rig.dir / bp::LocalGamesServices::kFileName).string(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(data) + 1 + nameBytes,
                  static_cast<std::streamsize>(size - 1 - nameBytes));
    }
    bool signedIn = false, reported = false;
    {
        bp::LocalGamesServices games(e, {BP_GAMES_APPLICATION_ID, BP_GAMES_CLIENT_ID});  // as the game signs in
        games.Activate();
        games.SetLocalPlayerName(name);
        games.Authenticate([&](bool ok) { signedIn = ok; });
        e.Frame(1.0f / 60);
        if (signedIn != games.IsAuthenticated()) std::abort();
        games.ReportScore(4242, "levels", [&](bool ok) { reported = ok; });
        e.Frame(1.0f / 60);
        if (reported && !signedIn) std::abort();
        const auto rows = games.Board("levels", 5);
        bool mine = false;
        for (size_t i = 0; i < rows.size(); ++i) {
            const auto& r = rows[i];
            if (Characters(r.player) > bp::kNameCharacterLimit) std::abort();
            if (r.rank < 1) std::abort();
            if (i > 0 && !r.local && (r.score > rows[i - 1].score || r.rank < rows[i - 1].rank)) std::abort();
            mine = mine || (r.local && r.score >= 4242);
        }
        if (reported && !mine) std::abort();
        games.ShowLeaderboardUI();
        e.Frame(1.0f / 60);
        games.CloseUI();
        e.Frame(1.0f / 60);
    }
    e.log().ClearCaptured();
    return 0;
}
