/*
 * Covers what the game needs of the machine: the language, vibration, the data folder and the
 * files in it. A file is replaced by writing a temporary one beside it and renaming that, so the
 * old content stays until the new is complete. One process-wide setting, the refused folder, is
 * consulted before writing, moving or copying files aside and cleaning up, so it has to be set
 * before those calls to have an effect. Failures are reported through return values, with the
 * reason in an optional string. Windows takes simpler paths than POSIX for reading, writing and
 * locking.
 */
#include "platform/device.h"

#include <SDL.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/browser.h"
#include "engine/log.h"

#if defined(_WIN32)
#include <fstream>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace bp {
namespace {

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// "en-US", "en_US.UTF-8" -> "en_us"; "" for the C locale and for nothing at all.
std::string NormalizeLanguage(std::string_view code) {
    std::string out;
    for (char c : code) {
        if (c == '.' || c == '@') break;
        out.push_back(c == '-' ? '_'
                               : static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    // The character set is already cut off, so "C.UTF-8" has become "c" and is cleared too. An
    // empty result sends the constructor on to its next source.
    if (out == "c" || out == "posix") out.clear();
    return out;
}

std::string SystemLanguage() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return {};
    std::string code;
    // The first entry is the user's most preferred one. Its strings are copied into code, since
    // they go away with the list.
    if (locales[0].language) {
        code = locales[0].language;
        if (locales[0].country) code += std::string("_") + locales[0].country;
    }
    SDL_free(locales);
    return NormalizeLanguage(code);
}

#if !defined(_WIN32)
// Must be called before anything else can change errno.
std::string ErrnoText() { return std::strerror(errno); }

// Sorts the error numbers into the few kinds a caller can tell apart; the unlisted ones become
// Other.
FileFailure FailureOf(int err) {
    switch (err) {
        case ENOSPC: case EDQUOT: case EFBIG: return FileFailure::NoSpace;
        case EROFS: case EACCES: case EPERM: return FileFailure::NotAllowed;
        case EISDIR: case ENOTDIR: case EEXIST: case ENOTEMPTY: return FileFailure::InTheWay;
        default: return FileFailure::Other;
    }
}

bool WriteAll(int fd, const std::string& text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        // write may take fewer bytes than it was offered, so the loop goes on from where it
        // stopped. A call interrupted by a signal before writing anything is repeated. On failure
        // errno is left for the caller.
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// So the rename itself survives a power cut; best effort, as some file systems refuse it.
void SyncDirectoryOf(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    // A bare file name has an empty parent, which stands for the current directory.
    const fs::path dir = parent.empty() ? fs::path(".") : parent;
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
#endif

}  // namespace

Device::Device(std::string dataDir, std::string languageOverride, Log& log)
    : dataDir_(std::move(dataDir)), log_(log) {
    // The override comes first, then the system's language, then English. An override of "C"
    // normalizes to nothing and so counts as not given.
    language_ = NormalizeLanguage(languageOverride);
    if (language_.empty()) language_ = SystemLanguage();
    if (language_.empty()) language_ = "en";
}

void Device::StartTextInput() {
    // The wish is recorded even when SDL's video is not running, in which case SDL itself is not
    // called.
    textInput_ = true;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_StartTextInput();
}

void Device::StopTextInput() {
    textInput_ = false;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_StopTextInput();
}

void Device::Vibrate() {
    // Counts requests, whether or not anything buzzes.
    ++vibrations_;
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) {
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (!SDL_IsGameController(i)) continue;
            // i is a device index, while this lookup wants an instance id. It finds controllers
            // that are already open and gives null for the others, which are skipped.
            SDL_GameController* pad =
                SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
            if (!pad) continue;
            // A short, firm buzz, about what a phone gives.
            if (SDL_GameControllerRumble(pad, 0xC000, 0xC000, 200) == 0) return;
            break;  // the first open pad cannot rumble: fall back to the log line
        }
    }
    if (browser::Vibrate(200)) return;
    log_.Write("vibrate");
}

std::string DefaultDataDir() {
    std::string dir;
    if (char* pref = SDL_GetPrefPath("Balance Point", "balancepoint")) {  // creates it
        dir = pref;
        SDL_free(pref);
    }
    while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
    // SDL gave no folder, so one under the current directory is used and standard error says so.
    if (dir.empty()) {
        std::error_code ec;
        fs::path fallback = fs::current_path(ec) / "balancepoint-data";
        fs::create_directories(fallback, ec);
        dir = fallback.string();
        std::fprintf(stderr, "device: no user data directory (%s); using %s\n", SDL_GetError(),
                     dir.c_str());
    }
    return dir;
}

bool MakeDirectories(const std::string& path, std::string* error) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // Success is judged by whether the folder is there afterwards, not by what the creation
    // reported. The second error code keeps the first one intact for the message.
    std::error_code probe;
    if (fs::is_directory(path, probe)) return true;
    SetError(error, "cannot make the directory " + path + (ec ? ": " + ec.message() : std::string()));
    return false;
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    // status follows links, so a link to a missing file counts as absent. Anything that exists and
    // is not a folder counts as a file.
    const fs::file_status st = fs::status(path, ec);
    return !ec && fs::exists(st) && !fs::is_directory(st);
}

bool PathTaken(const std::string& path) {
    std::error_code ec;
    // Links are not followed here, so even one that leads nowhere takes up its name. A path that
    // cannot be examined counts as taken, unless the answer is that nothing is there.
    const fs::file_status st = fs::symlink_status(path, ec);
    return ec ? st.type() != fs::file_type::not_found : fs::exists(st);
}

// Reads a whole file of at most maxBytes. *text is replaced on success and untouched on failure;
// text and why may both be null.
bool ReadFile(const std::string& path, std::string* text, size_t maxBytes, ReadFailure* why) {
    const auto fail = [why](ReadFailure f) {
        if (why) *why = f;
        return false;
    };
    if (why) *why = ReadFailure::None;
    std::string data;
#if defined(_WIN32)
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (ec || !fs::exists(st)) return fail(ReadFailure::Missing);
    if (!fs::is_regular_file(st)) return fail(ReadFailure::NotRegular);
    const auto size = fs::file_size(path, ec);
    if (ec) return fail(ReadFailure::Other);
    if (size > maxBytes) return fail(ReadFailure::TooLarge);
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(ReadFailure::Other);
    data.resize(static_cast<size_t>(size));
    in.read(data.data(), static_cast<std::streamsize>(data.size()));
    if (static_cast<size_t>(in.gcount()) != data.size()) return fail(ReadFailure::Other);
#else
    // O_NONBLOCK keeps the open from waiting on a named pipe that has no writer, and O_NOCTTY
    // keeps a terminal from becoming the controlling one. Type and size are then checked on the
    // open descriptor, so they belong to the very file that is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return fail(errno == ENOENT || errno == ENOTDIR ? ReadFailure::Missing : ReadFailure::Other);
    struct stat st {};
    ReadFailure failure = ReadFailure::None;
    if (::fstat(fd, &st) != 0)
        failure = ReadFailure::Other;
    else if (!S_ISREG(st.st_mode))
        failure = ReadFailure::NotRegular;
    else if (static_cast<uint64_t>(st.st_size) > maxBytes)
        failure = ReadFailure::TooLarge;
    else
        data.reserve(static_cast<size_t>(st.st_size));
    char buf[8192];
    // If a check above failed, the loop is skipped and the descriptor is still closed below.
    while (failure == ReadFailure::None) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failure = ReadFailure::Other;
        // Zero means the end of the file; a negative count has just been recorded as a failure.
        if (n <= 0) break;
        // The file may grow while it is read.
        if (data.size() + static_cast<size_t>(n) > maxBytes)
            failure = ReadFailure::TooLarge;
        else
            data.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    if (failure != ReadFailure::None) return fail(failure);
#endif
    if (text) *text = std::move(data);
    return true;
}

namespace {

// The folder that must not be written to; empty means nothing is refused.
std::string& RefusedDir() {
    static std::string dir;
    return dir;
}

// True (with the reason in *error) when path lies in a folder another copy of the game holds.
bool Refused(const std::string& path, std::string* error) {
    // The test compares text from the start of the path, so paths must be spelled the way the
    // folder was given to RefuseWritesUnder.
    const std::string& dir = RefusedDir();
    if (dir.empty() || path.compare(0, dir.size(), dir) != 0) return false;
    SetError(error, "another copy of the game is running on " + dir + "; nothing is written there");
    return true;
}

}  // namespace

void RefuseWritesUnder(const std::string& dir) { RefusedDir() = dir; }

// Tries to lock the folder through a file in it. Afterwards fd_ is -1 when another process holds
// the lock, and INT32_MAX when the lock file could not be opened. Otherwise on POSIX it is a
// descriptor that must stay open, because closing it gives up the lock.
DataDirLock::DataDirLock(const std::string& dir) {
#if defined(_WIN32)
    (void)dir;
    fd_ = 0;
#else
    fd_ = ::open(JoinPath(dir, kFileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    // Only a lock another process holds counts; a folder that cannot take the file is
    // left to the writes' own failures.
    if (fd_ < 0) {
        fd_ = INT32_MAX;
        return;
    }
    // LOCK_NB makes the call return at once instead of waiting for the other process. Other
    // errors, such as a file system without locks, do not count as held.
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        ::close(fd_);
        fd_ = -1;
    }
#endif
}

DataDirLock::~DataDirLock() {
#if !defined(_WIN32)
    // Closing releases the lock, as the system also does when the process dies; the lock file
    // itself stays. INT32_MAX is not a real descriptor and is left alone.
    if (fd_ >= 0 && fd_ != INT32_MAX) ::close(fd_);
#endif
}

namespace {

constexpr std::string_view kBase36 = "0123456789abcdefghijklmnopqrstuvwxyz";

}  // namespace

std::string TemporaryPathFor(const std::string& path, long processId) {
    // In base 36 the suffix stays shorter than an aside copy's ".damaged-1" for any process
    // id, so a folder that takes the file takes its temporary file too.
    std::string id;
    // Digits are put in front, lowest first: 1234 is 34 * 36 + 10, which gives "ya". The test for
    // an empty id makes 0 come out as "0" instead of nothing.
    for (unsigned long v = static_cast<unsigned long>(processId); id.empty() || v > 0; v /= 36)
        id.insert(id.begin(), kBase36[v % 36]);
    return path + ".tmp" + id;
}

std::string TemporaryPathFor(const std::string& path) {
#if defined(_WIN32)
    return path + ".tmp";
#else
    return TemporaryPathFor(path, static_cast<long>(::getpid()));
#endif
}

namespace {

// Must match the names TemporaryPathFor makes: ".tmp" followed by nothing or by base 36 digits.
// Five digits reach 60466175. "save.tmp.bak" does not match, because of its second dot, nor does a
// file called just ".tmp".
bool IsTemporaryLeftover(const std::string& name) {
    const size_t at = name.rfind(".tmp");
    if (at == std::string::npos || at == 0) return false;
    const std::string_view rest = std::string_view(name).substr(at + 4);
    return rest.size() <= 5 && rest.find_first_not_of(kBase36) == std::string_view::npos;
}

void RemoveLeftoversIn(const fs::path& dir, int depth) {
    std::error_code ec;
    // increment(ec) reports an error where ++ would throw. The walk then simply ends, leaving the
    // remaining files.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        // The entry's own type is used, so linked folders are not entered and links are not
        // removed.
        const fs::file_status st = it->symlink_status(ec);
        if (ec) break;
        if (fs::is_directory(st)) {
            if (depth > 0) RemoveLeftoversIn(it->path(), depth - 1);
        } else if (fs::is_regular_file(st) && IsTemporaryLeftover(it->path().filename().string())) {
            // A separate error code, so that one file that cannot be removed does not end the
            // walk.
            std::error_code removeEc;
            fs::remove(it->path(), removeEc);
        }
    }
}

}  // namespace

void RemoveTemporaryLeftovers(const std::string& dir) {
    // The temporary files of another running copy look like leftovers, and removing them could
    // spoil its write.
    if (Refused(dir, nullptr)) return;
    // Depth 1 covers the folder itself and the folders directly in it.
    RemoveLeftoversIn(dir, 1);
}

bool WriteFileAtomic(const std::string& path, const std::string& text, std::string* error,
                     FileFailure* kind) {
    if (kind) *kind = FileFailure::None;
    if (Refused(path, error)) {
        if (kind) *kind = FileFailure::NotAllowed;
        return false;
    }
    // The temporary file lies in the target's own folder, because a rename cannot cross file
    // systems.
    const std::string tmp = TemporaryPathFor(path);
#if defined(_WIN32)
    {
        // The enclosing block closes the stream before the rename, since Windows does not normally
        // rename a file that is open.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        if (!out) {
            SetError(error, "cannot write " + tmp);
            if (kind) *kind = FileFailure::Other;
            std::error_code ec;
            fs::remove(tmp, ec);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);  // replaces the old file
    if (ec) {
        SetError(error, "cannot replace " + path + ": " + ec.message());
        if (kind) *kind = FileFailure::Other;
        fs::remove(tmp, ec);
        return false;
    }
    return true;
#else
    ::unlink(tmp.c_str());  // left by an earlier process of the same id, cut off mid-write
    // O_EXCL makes the call fail if the name exists again, so no other file or link is written
    // through.
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (kind) *kind = FailureOf(errno);
        SetError(error, "cannot create " + tmp + ": " + ErrnoText());
        return false;
    }
    std::string failure;
    int failedWith = 0;
    // Saves errno at once, because the close and unlink that follow may change it before it is
    // turned into a kind.
    const auto fail = [&](std::string what) {
        failedWith = errno;
        failure = std::move(what) + ": " + ErrnoText();
    };
    // The flush has to come before the rename; otherwise a power cut could leave the final name on
    // a file whose content never reached the disk.
    if (!WriteAll(fd, text))
        fail("cannot write " + tmp);
    else if (::fsync(fd) != 0)
        fail("cannot flush " + tmp + " to disk");
    // The descriptor is closed in every case, but a failed close is reported just when nothing
    // failed earlier. The rename runs after complete success, so on any failure the old file is
    // untouched.
    if (::close(fd) != 0 && failure.empty()) fail("cannot close " + tmp);
    if (failure.empty() && ::rename(tmp.c_str(), path.c_str()) != 0) fail("cannot replace " + path);
    if (!failure.empty()) {
        ::unlink(tmp.c_str());
        if (kind) *kind = FailureOf(failedWith);
        SetError(error, std::move(failure));
        return false;
    }
    SyncDirectoryOf(path);
    browser::PersistDataFiles();
    return true;
#endif
}

namespace {

// The first "<path><suffix>-<n>" from n = 1 that names nothing yet; empty on failure.
std::string FreeAsideName(const std::string& path, const std::string& suffix, std::string* error) {
    std::error_code ec;
    for (int n = 1; n <= 100000; ++n) {
        std::string target = path + suffix + "-" + std::to_string(n);
        // Links are not followed, so a dangling one also counts as a taken name. An error that
        // says nothing is there is the answer sought; other errors end the search.
        const fs::file_status st = fs::symlink_status(target, ec);
        if (ec && st.type() != fs::file_type::not_found) {
            SetError(error, "cannot look at " + target + ": " + ec.message());
            return {};
        }
        if (!fs::exists(st)) return target;
    }
    SetError(error, "every name for " + path + suffix + " is taken");
    return {};
}

}  // namespace

// Renames the file to the first free numbered name and returns that name, or an empty string on
// failure, which leaves the file where it was.
std::string MoveAside(const std::string& path, const std::string& suffix, std::string* error) {
    if (Refused(path, error)) return {};
    const std::string target = FreeAsideName(path, suffix, error);
    if (target.empty()) return {};
    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) {
        SetError(error, "cannot rename " + path + " to " + target + ": " + ec.message());
        return {};
    }
    browser::PersistDataFiles();
    return target;
}

std::string CopyAside(const std::string& path, const std::string& suffix, std::string* error) {
    if (Refused(path, error)) return {};
    const std::string target = FreeAsideName(path, suffix, error);
    if (target.empty()) return {};
    std::error_code ec;
    // With copy_options::none an existing target is an error and is not overwritten.
    fs::copy_file(path, target, fs::copy_options::none, ec);
    if (ec) {
        SetError(error, "cannot copy " + path + " to " + target + ": " + ec.message());
        // Removes what a failed copy may have left. ec can be reused, as its message is already in
        // the error text.
        fs::remove(target, ec);
        return {};
    }
    browser::PersistDataFiles();
    return target;
}

}  // namespace bp
