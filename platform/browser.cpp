/*
 * Connects the game to the web page it runs in, with empty versions of the same calls for builds
 * without Emscripten. State that must outlast a call is kept on the page's Module object, where
 * the page may also supply its own handlers for saving, logging and quitting. The download runs
 * asynchronously in JavaScript and never calls back into C++. FollowDeferredAssets therefore has
 * to be called again and again: the first call starts the download, and each call copies the
 * counters reached so far.
 */
#include "platform/browser.h"

#include "engine/deferred_assets.h"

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
        // Requests made during a copy just set the flag, so three writes in that time cause one
        // further copy, which holds them all.
        if (Module.bpSyncAgain) { Module.bpSyncAgain = false; FS.syncfs(false, done); return; }
        Module.bpSyncing = false;
    });
});

// Returns 0 both when the browser lacks the call and when it refuses the buzz.
EM_JS(int, bp_vibrate, (int ms), {
    if (typeof navigator === 'undefined' || !navigator.vibrate) return 0;
    return navigator.vibrate(ms) ? 1 : 0;
});

EM_JS(void, bp_game_ended, (), {
    if (Module.bpEnded) Module.bpEnded();
});

// The length is passed because the text comes from a string_view, which need not end in a zero
// byte.
EM_JS(void, bp_console_line, (const char* text, int length, int warning), {
    const line = UTF8ToString(text, length);
    if (Module.bpLog) Module.bpLog(line, !!warning);
    else (warning ? console.warn : console.debug)(line);
});

// The >= keeps room for the closing zero, so a buffer of 512 takes an origin of up to 511 bytes. A
// page opened from a file gives an empty origin and still returns 1.
EM_JS(int, bp_page_origin, (char* out, int size), {
    const web = typeof location !== "undefined" && (location.protocol === "http:" || location.protocol === "https:");
    const origin = web ? location.origin : "";
    if (lengthBytesUTF8(origin) >= size) return 0;
    stringToUTF8(origin, out, size);
    return 1;
});

// Fetches the package (from the service worker's cache once it has one) and writes its files
// under the assets folder, all in one step, so the game never sees half of them. `list` is the
// game's checked file list, a line "OFFSET SIZE PATH" each.
EM_JS(void, bp_deferred_fetch, (const char* packageName, double total, const char* assetsDir, const char* list), {
    if (Module.bpDeferred) return;
    const name = UTF8ToString(packageName);
    const root = UTF8ToString(assetsDir);
    const state = Module.bpDeferred = { received: 0, failures: 0, done: false };
    const files = [];
    for (const line of UTF8ToString(list).split('\n')) {
        // For "0 120 a b.png", a is 1 and b is 5, and the path is everything from 6 on, spaces
        // included. The empty piece after the last newline gives a = -1 and is skipped.
        const a = line.indexOf(' '), b = line.indexOf(' ', a + 1);
        if (a > 0 && b > a)
            files.push({ offset: Number(line.slice(0, a)), size: Number(line.slice(a + 1, b)), path: line.slice(b + 1) });
    }
    async function download() {
        const answer = await fetch(name);
        if (!answer.ok) throw new Error(name + ': ' + answer.status);
        const bytes = new Uint8Array(total);
        let got = 0;
        const reader = answer.body.getReader();
        for (;;) {
            const part = await reader.read();
            if (part.done) break;
            // Checked before the copy, as set() cannot write past the end of the array. A short
            // body is caught after the loop; either error makes attempt() start again from the
            // first byte.
            if (got + part.value.length > total) throw new Error(name + ': longer than listed');
            bytes.set(part.value, got);
            got += part.value.length;
            state.received = got;
        }
        if (got !== total) throw new Error(name + ': ' + got + ' of ' + total + ' bytes');
        // There is no await from here to the end, so no other script on this thread runs between
        // two files, and done is set after the last one is written.
        for (const f of files) {
            const path = root + '/' + f.path;
            FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
            FS.writeFile(path, bytes.subarray(f.offset, f.offset + f.size));
        }
        state.done = true;
    }
    function attempt() {
        // The waits after the first four failures are 2, 4, 8 and 16 seconds. From the fifth on it
        // is 30, as the exponent stops at 5 and 32 seconds is cut to 30.
        download().catch((err) => {
            state.failures++;
            state.received = 0;
            console.warn('balancepoint: the rest of the game did not download (' + err + '); trying again');
            setTimeout(attempt, Math.min(30000, 1000 * Math.pow(2, Math.min(state.failures, 5))));
        });
    }
    attempt();
});

EM_JS(void, bp_deferred_none, (), {
    if (!Module.bpDeferred) Module.bpDeferred = { received: 0, failures: 0, done: true };
});

EM_JS(double, bp_deferred_received, (), { return Module.bpDeferred ? Module.bpDeferred.received : 0; });
EM_JS(int, bp_deferred_failures, (), { return Module.bpDeferred ? Module.bpDeferred.failures : 0; });

void FollowDeferredAssets(DeferredAssets& assets, const std::string& assetsDir) {
    static bool started = false;  // one download per page
    if (!started) {
        started = true;
        if (assets.package().empty() || assets.files().empty() || assets.Complete()) {
            bp_deferred_none();  // the page need not wait for it
            return;
        }
        std::string list;
        for (const DeferredAssets::File& f : assets.files())
            list += std::to_string(f.offset) + ' ' + std::to_string(f.size) + ' ' + f.path + '\n';
        // The pointers need to last just for this call, since the script turns them into its own
        // strings before its first await.
        bp_deferred_fetch(assets.package().c_str(), static_cast<double>(assets.packageBytes()),
                          assetsDir.c_str(), list.c_str());
    }
    // Without a package there is nothing to follow, and progress is left as it stands.
    if (assets.package().empty() || assets.files().empty()) return;
    assets.progress.received = static_cast<uint64_t>(bp_deferred_received());
    assets.progress.failures = bp_deferred_failures();
}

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

void FollowDeferredAssets(DeferredAssets&, const std::string&) {}
void PersistDataFiles() {}
std::string PageOrigin() { return {}; }
bool Vibrate(int) { return false; }
void GameEnded() {}
void ConsoleLine(std::string_view, bool) {}

#endif

}  // namespace bp::browser
