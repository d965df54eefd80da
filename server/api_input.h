#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "server/score_rules.h"

// What the API reads from a request, checked before anything else looks at it. Each reader
// gives the value, or nothing with the reason in *why.
namespace server {

inline constexpr size_t kMinNameCharacters = 3;
inline constexpr size_t kMaxNameCharacters = 24;

// A player's name: valid UTF-8 (shortest forms, no surrogates), 3 to 24 characters, none a
// control character or one that overrides the direction of the text around it.
bool ValidName(std::string_view name, std::string* why);

// {"name": "..."} with a valid name.
std::optional<std::string> ReadNameBody(std::string_view body, std::string* why);
// {"score": N} and, for a level, "track": the run's track in Base64.
std::optional<Report> ReadScoreBody(std::string_view body, std::string* why);

// The token of an "Authorization: Bearer TOKEN" header (the scheme in any case): 64 lowercase
// hex digits.
std::optional<std::string> ReadBearer(std::string_view header);

// A whole number `min`..`max` written in decimal; `fallback` when `text` is empty.
std::optional<int> ReadCount(std::string_view text, int min, int max, int fallback);

// Standard Base64 with padding; decoding refuses anything else (whitespace included).
std::string EncodeBase64(std::string_view bytes);
std::optional<std::string> DecodeBase64(std::string_view text);

}  // namespace server
