#pragma once

#include <filesystem>
#include <string>
#include <system_error>

namespace test_support {

// An empty folder where a file goes, while it lives: writing the file fails at its last step
// (the finished temporary file cannot be renamed over a folder), as when something else
// stands in the file's place. A file that was there waits beside it and comes back after.
class FolderInTheWay final {
  public:
    explicit FolderInTheWay(std::string path) : path_(std::move(path)), kept_(path_ + ".test-kept") {
        std::error_code ec;
        had_ = std::filesystem::exists(path_, ec);
        if (had_) std::filesystem::rename(path_, kept_, ec);
        std::filesystem::create_directory(path_, ec);
    }
    ~FolderInTheWay() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
        if (had_) std::filesystem::rename(kept_, path_, ec);
    }
    FolderInTheWay(const FolderInTheWay&) = delete;
    FolderInTheWay& operator=(const FolderInTheWay&) = delete;

  private:
    std::string path_, kept_;
    bool had_ = false;
};

}  // namespace test_support
