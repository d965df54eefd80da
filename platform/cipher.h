#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace bp {

// The few primitives the save file needs (OpenSSL's libcrypto underneath). Nothing here
// throws; a failure comes back as an empty optional with the reason in *error when given.

using Md5Digest = std::array<unsigned char, 16>;
Md5Digest Md5(std::string_view bytes);

// Two-key TripleDES (EDE, the third key equals the first) in ECB mode with PKCS#7 padding.
// key is the 16 bytes of the two DES keys.
std::optional<std::string> TripleDesEncrypt(std::string_view key, std::string_view plain,
                                            std::string* error = nullptr);
// Fails on a length that is not whole blocks, on bad padding (which a wrong key gives too,
// nearly always) and on a key that is not 16 bytes.
std::optional<std::string> TripleDesDecrypt(std::string_view key, std::string_view cipher,
                                            std::string* error = nullptr);

// Standard alphabet, "=" padding, no line breaks.
std::string Base64Encode(std::string_view bytes);
// Line breaks (CR, LF) are skipped wherever they stand, as in text wrapped at 76 columns;
// otherwise strict: the length must be a multiple of 4, only alphabet characters, padding only
// at the end; blanks are rejected too.
std::optional<std::string> Base64Decode(std::string_view text, std::string* error = nullptr);

}  // namespace bp
