#include "platform/browser.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace bp::browser {

#ifdef __EMSCRIPTEN__

// Writes that land while a copy is under way are copied by one more pass when it ends, so the
// last save always reaches IndexedDB and two copies never overlap.
EM_JS(void, bp_persist_data_files, (), {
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

void PersistDataFiles() { bp_persist_data_files(); }
bool Vibrate(int milliseconds) { return bp_vibrate(milliseconds) != 0; }

#else

void PersistDataFiles() {}
bool Vibrate(int) { return false; }

#endif

}  // namespace bp::browser
