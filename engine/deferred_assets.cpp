/*
 * Reads the list of asset files that may still be on their way and answers whether they are on the
 * disk yet. Load resets the state and parses the list, keeping either all its rows or, after one
 * bad row, none. Complete and Awaited then share firstMissing_, which moves only forward until the
 * next Load, so files already seen are not looked up again.
 */
#include "engine/deferred_assets.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/log.h"
#include "engine/paths.h"

namespace bp {
namespace {

constexpr size_t kMaxFiles = 4096;

bool Exists(const std::string& path) {
    std::error_code ec;
    // The error_code overload makes a failed lookup count as not there instead of throwing.
    return std::filesystem::is_regular_file(path, ec);
}

// A path under the assets folder, never above it or absolute.
bool Relative(const std::string& p) {
    if (p.empty() || p.front() == '/' || p.find('\\') != std::string::npos) return false;
    for (const auto& part : std::filesystem::path(p))
        if (part == "..") return false;
    return true;
}

}  // namespace

void DeferredAssets::Load(const std::string& assetsDir, Log& log) {
    dir_ = assetsDir;
    package_.clear();
    packageBytes_ = 0;
    files_.clear();
    firstMissing_ = 0;
    std::ifstream in(JoinPath(assetsDir, kListName));
    if (!in) return;
    auto damaged = [&](const std::string& why) {
        log.Warn("assets", std::string(kListName) + " is damaged (" + why + "); no file is awaited");
        package_.clear();
        packageBytes_ = 0;
        files_.clear();
    };
    std::string line;
    if (!std::getline(in, line)) return damaged("no first line");
    std::istringstream head(line);
    if (!(head >> package_ >> packageBytes_) || package_.find('/') != std::string::npos)
        return damaged("the first line names no package");
    uint64_t end = 0;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        std::istringstream row(line);
        File f;
        if (!(row >> f.offset >> f.size) || !(row >> std::ws) || !std::getline(row, f.path))
            return damaged("a line is not OFFSET SIZE PATH");
        if (!Relative(f.path)) return damaged("a path leaves the assets folder");
        // Rows must come in offset order without overlap: end is where the previous file stopped.
        // The size is checked before the subtraction so that it cannot wrap: in a package of 100
        // bytes, a file of 30 may start at 70 at the latest.
        if (f.offset < end || f.size > packageBytes_ || f.offset > packageBytes_ - f.size)
            return damaged("a file lies outside the package");
        if (files_.size() == kMaxFiles) return damaged("too many files");
        end = f.offset + f.size;
        files_.push_back(std::move(f));
    }
}

bool DeferredAssets::Complete() {
    while (firstMissing_ < files_.size() && Exists(JoinPath(dir_, files_[firstMissing_].path)))
        ++firstMissing_;
    return firstMissing_ == files_.size();
}

bool DeferredAssets::Awaited(std::string_view relative) {
    for (size_t i = firstMissing_; i < files_.size(); ++i)
        if (files_[i].path == relative) return !Exists(JoinPath(dir_, files_[i].path));
    return false;
}

}  // namespace bp
