/*
 * Turns text into Base64 cipher text and back. Encrypt and Decrypt only supply the build's
 * passphrase to the With variants, which hash it into a key and run the two steps in opposite
 * orders. No state is kept between calls, and the first step that fails ends the call with an
 * empty optional.
 */
#include "data/crypto.h"

#include "platform/cipher.h"

#ifndef BP_SAVE_PASSPHRASE
#error "BP_SAVE_PASSPHRASE (the save file passphrase) must be set by the build"
#endif

namespace {

// Derived afresh on every call; it is a few hundred nanoseconds.
std::string KeyOf(std::string_view passphrase) {
    const bp::Md5Digest d = bp::Md5(passphrase);
    // The 16 raw digest bytes may include zeros, so the length is passed explicitly.
    return std::string(reinterpret_cast<const char*>(d.data()), d.size());
}

}  // namespace

std::optional<std::string> Crypto::Encrypt(std::string_view input, std::string* error) {
    return EncryptWith(BP_SAVE_PASSPHRASE, input, error);
}

std::optional<std::string> Crypto::Decrypt(std::string_view input, std::string* error) {
    return DecryptWith(BP_SAVE_PASSPHRASE, input, error);
}

std::optional<std::string> Crypto::EncryptWith(std::string_view passphrase, std::string_view input,
                                               std::string* error) {
    auto cipher = bp::TripleDesEncrypt(KeyOf(passphrase), input, error);
    if (!cipher) return std::nullopt;
    return bp::Base64Encode(*cipher);
}

std::optional<std::string> Crypto::DecryptWith(std::string_view passphrase, std::string_view input,
                                               std::string* error) {
    auto cipher = bp::Base64Decode(input, error);
    if (!cipher) return std::nullopt;
    return bp::TripleDesDecrypt(KeyOf(passphrase), *cipher, error);
}
