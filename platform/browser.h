#pragma once

// What the game needs of a web browser; on other platforms these do nothing.
namespace bp::browser {

// Copies the data folder's files to the browser's lasting storage (IndexedDB) after a write.
void PersistDataFiles();

// A short buzz through the browser's vibration call; false where there is none.
bool Vibrate(int milliseconds);

}  // namespace bp::browser
