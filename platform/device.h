#pragma once

#include <cstddef>
#include <string>

#include "engine/paths.h"

namespace bp {

class Log;

// Services of the device around the game: data directory, system language, vibration.
class Device final {
public:
    Device(std::string dataDir, std::string languageOverride, Log& log);

    const std::string& dataDir() const { return dataDir_; }
    // The system language as a lower-case ISO code with an optional region ("ru", "en_us").
    const std::string& systemLanguage() const { return language_; }
    void SetSystemLanguage(std::string code) { language_ = std::move(code); }

    // One short vibration: rumble on a connected gamepad, otherwise a log line.
    void Vibrate();
    int vibrations() const { return vibrations_; }

    // The system's text input, and with it a phone's on-screen keyboard: asked for while a
    // text field has focus, given back when it loses it.
    void StartTextInput();
    void StopTextInput();
    bool textInputActive() const { return textInput_; }

private:
    std::string dataDir_;
    std::string language_;
    Log& log_;
    int vibrations_ = 0;
    bool textInput_ = false;
};

// The persistent data directory the game uses when none is given (SDL's pref path).
std::string DefaultDataDir();
// Why a file could not be written, in the words a player can act on.
enum class FileFailure {
    None,
    NoSpace,     // the disk (or the quota, or the file size limit) is full
    NotAllowed,  // a read-only disk or folder, or no permission
    InTheWay,    // a directory or another thing stands where the file goes
    Other,
};

// Writes text to path through a temporary file in the same directory, flushed to disk and
// renamed over the old file, so an interruption leaves either the old or the new file whole.
// On failure *kind (when given) says why.
bool WriteFileAtomic(const std::string& path, const std::string& text, std::string* error,
                     FileFailure* kind = nullptr);
// The temporary file WriteFileAtomic writes beside path: "<path>.tmp<process id in base 36>",
// so two processes writing the same file never take each other's.
std::string TemporaryPathFor(const std::string& path);
std::string TemporaryPathFor(const std::string& path, long processId);
// Removes what interrupted writes left in dir and its folders one level down (the temporary
// files above, and "<name>.tmp" of older versions). Only for the copy that holds the
// folder's lock: another copy's temporary file may be in use.
void RemoveTemporaryLeftovers(const std::string& dir);
// Why a file could not be read.
enum class ReadFailure {
    None,
    Missing,     // nothing at the path
    NotRegular,  // a directory, a FIFO, a device or a socket: never waited on, never read
    TooLarge,    // larger than the reader's cap; not read at all
    Other,
};
// No file the game reads comes near this; readers of the game's own files pass their own cap.
inline constexpr size_t kReadCapDefault = size_t{16} << 20;
// Reads a whole regular file of at most maxBytes bytes. Opens without blocking (a FIFO with no
// writer does not hang it) and checks what was opened, so a link to a device is refused too.
// On failure *why (when given) says why and *text is unchanged.
bool ReadFile(const std::string& path, std::string* text, size_t maxBytes = kReadCapDefault,
              ReadFailure* why = nullptr);
// True when path names a file (a directory does not count).
bool FileExists(const std::string& path);
// True when anything at all stands at path (a file, a directory, a broken link).
bool PathTaken(const std::string& path);
// Keeps a file out of the way without losing it: renames path to "<path><suffix>-<n>" with the
// first n from 1 that names nothing yet. Returns the new path, or empty with the reason in *error.
std::string MoveAside(const std::string& path, const std::string& suffix, std::string* error);
// The same, but copies byte for byte and leaves the file where it is.
std::string CopyAside(const std::string& path, const std::string& suffix, std::string* error);
// One copy of the game at a time on a data folder: a lock (flock) on a file inside it, held
// for the object's life. held() is false when another copy holds it.
class DataDirLock final {
public:
    explicit DataDirLock(const std::string& dir);
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;
    bool held() const { return fd_ >= 0; }

    static constexpr const char* kFileName = ".lock";

private:
    int fd_ = -1;
};
// From now on WriteFileAtomic, MoveAside and CopyAside refuse (NotAllowed) anything under dir,
// so a second copy of the game never writes over the first one's files; empty allows again.
void RefuseWritesUnder(const std::string& dir);
// Makes a directory and any missing parents; true when it exists afterwards.
bool MakeDirectories(const std::string& path, std::string* error);

}  // namespace bp
