#include "platform/browser.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace bp::browser {

#ifdef __EMSCRIPTEN__

// The page copies the files and checks first that no other copy of the game wrote them since;
// a page without that logic gets a plain copy, one at a time, the last write always included.
EM_JS(void, bp_persist_data_files, (), {
    if (Module.bpPersist) { Module.bpPersist(); return; }
    if (Module.bpSyncing) { Module.bpSyncAgain = true; return; }
    Module.bpSyncing = true;
    FS.syncfs(false, function done(err) {
        if (err) console.warn('balancepoint: saving to browser storage failed', err);
        if (Module.bpSyncAgain) { Module.bpSyncAgain = false; FS.syncfs(false, done); return; }
        Module.bpSyncing = false;
    });
});

EM_JS(int, bp_vibrate, (int ms), {
    if (typeof navigator === 'undefined' || !navigator.vibrate) return 0;
    return navigator.vibrate(ms) ? 1 : 0;
});

EM_JS(void, bp_game_ended, (), {
    if (Module.bpEnded) Module.bpEnded();
});

EM_JS(void, bp_console_line, (const char* text, int length, int warning), {
    const line = UTF8ToString(text, length);
    if (Module.bpLog) Module.bpLog(line, !!warning);
    else (warning ? console.warn : console.debug)(line);
});

EM_JS(int, bp_page_origin, (char* out, int size), {
    const web = typeof location !== "undefined" && (location.protocol === "http:" || location.protocol === "https:");
    const origin = web ? location.origin : "";
    if (lengthBytesUTF8(origin) >= size) return 0;
    stringToUTF8(origin, out, size);
    return 1;
});

void PersistDataFiles() { bp_persist_data_files(); }
std::string PageOrigin() {
    char origin[512] = {};
    return bp_page_origin(origin, sizeof origin) ? std::string(origin) : std::string();
}
bool Vibrate(int milliseconds) { return bp_vibrate(milliseconds) != 0; }
void GameEnded() { bp_game_ended(); }
void ConsoleLine(std::string_view line, bool warning) {
    bp_console_line(line.data(), static_cast<int>(line.size()), warning ? 1 : 0);
}

#else

void PersistDataFiles() {}
std::string PageOrigin() { return {}; }
bool Vibrate(int) { return false; }
void GameEnded() {}
void ConsoleLine(std::string_view, bool) {}

#endif

}  // namespace bp::browser
