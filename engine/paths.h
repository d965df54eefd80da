#pragma once

#include <string>

namespace bp {

// dir/name in the system's form; name alone when dir is empty.
std::string JoinPath(const std::string& dir, const std::string& name);

}  // namespace bp
