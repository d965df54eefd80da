/*
 * Stores the two pad layout preferences as words and turns a size into the share of the touch area
 * that is drawn. Unknown text reads as the default: not swapped, medium.
 */
#include "riding/pad_setting.h"

#include <algorithm>
#include <string>

#include "platform/prefs.h"

namespace pad_setting {

bool Swapped(const bp::Prefs& prefs) { return prefs.GetString(kSwapKey, "no") == "yes"; }

void SetSwapped(bp::Prefs& prefs, bool swapped) { prefs.SetString(kSwapKey, swapped ? "yes" : "no"); }

Size PadSize(const bp::Prefs& prefs) {
    const std::string v = prefs.GetString(kSizeKey, "medium");
    if (v == "small") return Size::Small;
    if (v == "large") return Size::Large;
    return Size::Medium;
}

void SetPadSize(bp::Prefs& prefs, Size size) {
    prefs.SetString(kSizeKey, size == Size::Small ? "small" : size == Size::Large ? "large" : "medium");
}

// Clamped at both ends: Large plus 1 is 3 and stays 2.
Size Step(Size size, int by) { return static_cast<Size>(std::clamp(static_cast<int>(size) + by, 0, 2)); }

float ThrottleShare(Size size) {
    // Indexed by the enum's value, so the shares must keep its order.
    constexpr float kShares[] = {0.3f, 0.38f, 0.48f};
    return kShares[static_cast<int>(size)];
}

float BrakeShare(Size size) {
    constexpr float kShares[] = {0.5f, 0.62f, 0.78f};
    return kShares[static_cast<int>(size)];
}

}  // namespace pad_setting
