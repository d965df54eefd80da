#pragma once

namespace bp {
class Prefs;
}

// How the ride's pads are laid out on this device: preferences (the save file keeps only its
// own fields). Swapped puts the throttle on the left and the brake on the right, for
// left-handed players; the size is how large the pads are drawn (their touch areas stay).
namespace pad_setting {

inline constexpr const char* kSwapKey = "PadsSwapped";
inline constexpr const char* kSizeKey = "PadSize";

enum class Size { Small = 0, Medium = 1, Large = 2 };

bool Swapped(const bp::Prefs& prefs);
void SetSwapped(bp::Prefs& prefs, bool swapped);
// Medium when unset or unreadable.
Size PadSize(const bp::Prefs& prefs);
void SetPadSize(bp::Prefs& prefs, Size size);
// One step smaller or larger, staying within Small..Large.
Size Step(Size size, int by);

// The drawn pad's side as a share of its touch area's side.
float ThrottleShare(Size size);
float BrakeShare(Size size);

}  // namespace pad_setting
