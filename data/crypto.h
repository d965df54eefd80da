#pragma once

#include <optional>
#include <string>
#include <string_view>

// The save file's cipher: the UTF-8 bytes of a text, two-key TripleDES-ECB with PKCS#7 padding
// keyed with the MD5 of the save passphrase, as Base64. The passphrase is the build setting
// BP_SAVE_PASSPHRASE. A failure (bad Base64, bad padding: a damaged file or another key)
// returns nothing with the reason in *error; nothing throws.
class Crypto final {
  public:
    static std::optional<std::string> Encrypt(std::string_view input, std::string* error = nullptr);
    static std::optional<std::string> Decrypt(std::string_view input, std::string* error = nullptr);

    // The same with another passphrase, for tools and tests.
    static std::optional<std::string> EncryptWith(std::string_view passphrase,
                                                  std::string_view input, std::string* error);
    static std::optional<std::string> DecryptWith(std::string_view passphrase,
                                                  std::string_view input, std::string* error);
};
