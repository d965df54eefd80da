/*
 * Joins paths through std::filesystem, where an absolute name replaces dir altogether.
 */
#include "engine/paths.h"

#include <filesystem>

namespace bp {

std::string JoinPath(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    return (std::filesystem::path(dir) / name).string();
}

}  // namespace bp
