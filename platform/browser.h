#pragma once

#include <string>
#include <string_view>

// What the game needs of a web browser; on other platforms these do nothing.
namespace bp {
class DeferredAssets;
}

namespace bp::browser {

// Starts downloading the package of the files the main menu did not need (once; a failed try
// is tried again, ever later) and copies what the download has done into `assets`.
void FollowDeferredAssets(DeferredAssets& assets, const std::string& assetsDir);

// Copies the data folder's files to the browser's lasting storage (IndexedDB) after a write.
void PersistDataFiles();

// The page's own origin ("https://host:port"); empty outside a browser or for a page opened
// from a file.
std::string PageOrigin();

// A short buzz through the browser's vibration call; false where there is none.
bool Vibrate(int milliseconds);

// The game has quit: the page shows what a browser tab can do instead of exiting.
void GameEnded();

// A development log line for the browser's console; warnings as warnings.
void ConsoleLine(std::string_view line, bool warning);

}  // namespace bp::browser
