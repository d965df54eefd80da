#include "engine/number_text.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace bp {

std::string ShortestFloatText(float value) {
    char buf[48];
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    return std::string(buf, end);
#else
    // Libraries without floating-point to_chars (the browser build's): the fewest significant
    // digits that read back exactly; nine always do for a float.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(buf, nullptr) == value) break;
    }
    return buf;
#endif
}

}  // namespace bp
