/*
 * Computes MD5 digests and TripleDES through OpenSSL's EVP interface, and converts to and from
 * Base64. Encryption and decryption share one routine and differ by a flag. Base64 is encoded by
 * the library in slices but decoded here character by character, which lets an error name the
 * position of the bad one. Nothing is kept between calls.
 */
#include "platform/cipher.h"

#include <openssl/evp.h>

#include <cstdint>
#include <memory>

namespace bp {
namespace {

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// Lets the smart pointer free the context on each of the early returns below.
struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

std::optional<std::string> RunTripleDes(bool encrypt, std::string_view key, std::string_view in,
                                        std::string* error) {
    // This has to come before the init call, which gets a bare pointer and reads 16 bytes whatever
    // the length of the string.
    if (key.size() != 16) {
        SetError(error, "the TripleDES key must be 16 bytes, not " + std::to_string(key.size()));
        return std::nullopt;
    }
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx) {
        SetError(error, "out of memory for a cipher context");
        return std::nullopt;
    }
    const auto* k = reinterpret_cast<const unsigned char*>(key.data());
    // EVP_des_ede_ecb pads with PKCS#7 by default.
    if (EVP_CipherInit_ex(ctx.get(), EVP_des_ede_ecb(), nullptr, k, nullptr, encrypt ? 1 : 0) !=
        1) {
        SetError(error, "TripleDES is not available from the crypto library");
        return std::nullopt;
    }
    // EVP lengths are int. The margin of 16 keeps the input length and the padded output length
    // within that range.
    if (in.size() > static_cast<size_t>(INT32_MAX) - 16) {
        SetError(error, "input too large");
        return std::nullopt;
    }
    // Padding adds 1 to 8 bytes, so 5 bytes encrypt to 8 and 8 bytes to 16. The extra 16 covers
    // that, and the surplus is cut off at the end.
    std::string out(in.size() + 16, '\0');
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    int len = 0;
    if (EVP_CipherUpdate(ctx.get(), o, &len, reinterpret_cast<const unsigned char*>(in.data()),
                         static_cast<int>(in.size())) != 1) {
        SetError(error, "TripleDES failed");
        return std::nullopt;
    }
    int tail = 0;
    // Writes the block that the update held back, right after the len bytes already there. When
    // decrypting, this is where the padding is checked and removed.
    if (EVP_CipherFinal_ex(ctx.get(), o + len, &tail) != 1) {
        SetError(error, encrypt ? "TripleDES failed"
                                : "the ciphertext is not whole blocks or its padding is wrong "
                                  "(a different key, or a damaged file)");
        return std::nullopt;
    }
    out.resize(static_cast<size_t>(len + tail));
    return out;
}

// The 6-bit value of a Base64 character, or -1 for any other. "=" gives -1 too, which is how
// Base64Decode rejects padding in the wrong place.
int Sextet(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

Md5Digest Md5(std::string_view bytes) {
    Md5Digest d{};
    unsigned int n = 0;
    // EVP_Digest with MD5 fails only when the library cannot allocate; the digest stays zero.
    EVP_Digest(bytes.data(), bytes.size(), d.data(), &n, EVP_md5(), nullptr);
    return d;
}

std::optional<std::string> TripleDesEncrypt(std::string_view key, std::string_view plain,
                                            std::string* error) {
    return RunTripleDes(true, key, plain, error);
}

std::optional<std::string> TripleDesDecrypt(std::string_view key, std::string_view cipher,
                                            std::string* error) {
    return RunTripleDes(false, key, cipher, error);
}

std::string Base64Encode(std::string_view bytes) {
    std::string out;
    if (bytes.empty()) return out;
    // EVP_EncodeBlock takes an int length; feed it whole 3-byte groups in large slices.
    constexpr size_t kSlice = 3 * (1 << 20);
    out.reserve((bytes.size() + 2) / 3 * 4 + 1);
    // Each slice but the last is a multiple of 3 bytes, so "=" can appear nowhere but at the end
    // of the whole text.
    for (size_t pos = 0; pos < bytes.size(); pos += kSlice) {
        const std::string_view part = bytes.substr(pos, kSlice);
        const size_t at = out.size();
        // EVP_EncodeBlock also writes a closing zero, hence the extra byte. For 5 bytes the room
        // is 9 and n is 8, and the second resize drops the zero.
        out.resize(at + (part.size() + 2) / 3 * 4 + 1);
        const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data() + at),
                                      reinterpret_cast<const unsigned char*>(part.data()),
                                      static_cast<int>(part.size()));
        out.resize(at + static_cast<size_t>(n));
    }
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text, std::string* error) {
    std::string unwrapped;
    if (text.find_first_of("\r\n") != std::string_view::npos) {
        unwrapped.reserve(text.size());
        for (const char c : text)
            if (c != '\r' && c != '\n') unwrapped.push_back(c);
        // The view now points into unwrapped, which is declared outside this block so that it
        // lives as long as the view. Positions in later error messages count without the line
        // breaks.
        text = unwrapped;
    }
    if (text.size() % 4 != 0) {
        SetError(error,
                 "Base64 text length " + std::to_string(text.size()) + " is not a multiple of 4");
        return std::nullopt;
    }
    size_t pad = 0;
    // Reading size - 2 is within bounds: a text that is not empty has at least 4 characters by
    // now.
    if (!text.empty() && text.back() == '=') pad = text[text.size() - 2] == '=' ? 2 : 1;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int v[4];
        for (size_t k = 0; k < 4; ++k) {
            const size_t at = i + k;
            if (last && k >= 4 - pad) {
                v[k] = 0;
                continue;
            }
            v[k] = Sextet(static_cast<unsigned char>(text[at]));
            if (v[k] < 0) {
                SetError(error, "character " + std::to_string(at) + " is not Base64");
                return std::nullopt;
            }
        }
        // Four 6-bit values make 24 bits, or three bytes. "TWE=" gives 19, 22, 4 and 0, so n is
        // 0x4D6100; with pad 1 the last byte is dropped and "Ma" remains.
        const unsigned n = (unsigned(v[0]) << 18) | (unsigned(v[1]) << 12) | (unsigned(v[2]) << 6) |
                           unsigned(v[3]);
        out.push_back(static_cast<char>((n >> 16) & 0xFF));
        if (!last || pad < 2) out.push_back(static_cast<char>((n >> 8) & 0xFF));
        if (!last || pad < 1) out.push_back(static_cast<char>(n & 0xFF));
    }
    return out;
}

}  // namespace bp
