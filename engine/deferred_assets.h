#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bp {

class Log;

// Files that may arrive after the start: a web page downloads what the main menu needs first
// and the rest, listed in the assets folder's deferred.txt, once the menu is drawn. A desktop
// has every file and no list, so nothing is awaited there.
//
// deferred.txt: a first line "PACKAGE BYTES" naming the download, then one line per file,
// "OFFSET SIZE PATH", the file's bytes in the package and its path under the assets folder.
class DeferredAssets {
  public:
    struct File {
        uint64_t offset = 0;
        uint64_t size = 0;
        std::string path;  // relative to the assets folder
    };
    static constexpr const char* kListName = "deferred.txt";

    // Reads the list in `assetsDir`; a missing list leaves nothing awaited, a damaged one is
    // logged and also awaits nothing (the files are then looked for where they are).
    void Load(const std::string& assetsDir, Log& log);

    // Every listed file is there (checked on the disk, from the first one missing last time).
    bool Complete();
    // Listed and not there yet.
    bool Awaited(std::string_view relative);

    // What the platform's download has done so far, for a screen that waits on it.
    struct Progress {
        uint64_t received = 0;  // bytes of the package in this try
        int failures = 0;       // tries that failed (no network, an error answer)
    };
    Progress progress;

    const std::string& package() const { return package_; }
    uint64_t packageBytes() const { return packageBytes_; }
    const std::vector<File>& files() const { return files_; }

  private:
    std::string dir_;
    std::string package_;
    uint64_t packageBytes_ = 0;
    std::vector<File> files_;
    size_t firstMissing_ = 0;  // files before it have been seen on the disk
};

}  // namespace bp
