#pragma once

#include <string>

namespace bp {

// The shortest text that reads back as the same float: "0.7", not "0.699999988079071".
std::string ShortestFloatText(float value);

}  // namespace bp
