#pragma once

#include <string>
#include <string_view>

#include "engine/engine.h"

namespace riding {

// The first object tagged `tag`, active or not (a panel the scene built hidden is still found).
bp::GameObject* FindTaggedEvenInactive(const bp::Engine& e, std::string_view tag);

// A float as the debug lines write it: the shortest text that reads back the same ("7.5").
std::string NumberText(float v);

}  // namespace riding
