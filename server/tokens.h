#pragma once

#include <string>
#include <string_view>

// Players' bearer tokens: 256 random bits, shown once; the server keeps only their SHA-256.
namespace server {

// A new token from OpenSSL's random generator, as 64 lowercase hex digits. Throws
// std::runtime_error when the generator fails.
std::string NewToken();
// SHA-256 of the token's text: 32 raw bytes.
std::string HashToken(std::string_view token);
// Compares two hashes in time that does not depend on where they differ.
bool SameHash(std::string_view a, std::string_view b);

}  // namespace server
