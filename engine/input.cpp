/*
 * Turns keys into names and names into keys through one table indexed by the key's numeric value.
 */
#include "engine/input.h"

#include <algorithm>
#include <cctype>

namespace bp {

namespace {
// The order must match Key entry for entry; the assertion below checks only the count, so two
// swapped names would still compile.
constexpr const char* kNames[] = {
    "Unknown", "Escape", "Space", "Return", "Backspace", "Tab", "Left", "Right", "Up", "Down",
    "LeftShift", "RightShift", "LeftCtrl", "RightCtrl", "LeftAlt", "RightAlt", "F11",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R",
    "S", "T", "U", "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
static_assert(std::size(kNames) == static_cast<size_t>(Key::Count));

// The unsigned char parameter matters because tolower is undefined for negative values other than
// EOF.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}
}  // namespace

const char* KeyName(Key k) { return kNames[static_cast<size_t>(k)]; }

Key KeyFromName(const std::string& name) {
    const std::string n = Lower(name);
    if (n == "esc" || n == "back") return Key::Escape;
    if (n == "enter") return Key::Return;
    // Both sides are lowered, so "LEFT" matches entry 6, Key::Left.
    for (size_t i = 1; i < std::size(kNames); ++i)
        if (Lower(kNames[i]) == n) return static_cast<Key>(i);
    return Key::Unknown;
}

}  // namespace bp
