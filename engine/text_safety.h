#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bp {

// Characters a name never holds: controls (C0, DEL, C1) and the invisible marks that turn
// or hide text (bidirectional overrides and isolates, zero-width marks, line separators).
bool IsRefusedInName(char32_t c);
// The most characters a player's name holds: what the name field takes.
inline constexpr size_t kNameCharacterLimit = 16;
// True when the name holds a character above (ill-formed bytes do not count).
bool HasRefusedInName(std::string_view name);
// The first `characters` code points of s (an ill-formed byte counts as one).
std::string CutToCharacters(std::string_view s, size_t characters);
// The code point at s[i] and its length in bytes; U+FFFD and 1 for an ill-formed byte.
char32_t DecodeUtf8(std::string_view s, size_t i, size_t* len);
// Text for a log line: in double quotes, with quotes, backslashes and the characters above
// escaped (\n, \u202e) and ill-formed UTF-8 bytes as \ufffd, so it stays one harmless line.
std::string Quoted(std::string_view text);

}  // namespace bp
