#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Texts with a number or a name in them: a language file writes "{n}" (or any "{name}")
// where the value goes, so each language puts it where its grammar wants it.

// text with value in place of every "{name}".
std::string FillIn(std::string text, std::string_view name, std::string_view value);

// Which form of a noun goes with a count. Russian has three ("1 монета", "2 монеты",
// "5 монет", and "21 монета", "11 монет"); English two (one, and every other count).
enum class PluralForm { One, Few, Many };
PluralForm PluralFor(std::string_view language, int64_t count);
