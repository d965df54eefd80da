/*
 * Turns raw request text into checked values: names, score reports, bearer tokens, counts and
 * Base64. The two body readers start in JsonObject; a name then goes through ValidName and a track
 * through DecodeBase64, so what they return has passed its own check. Failure is an empty
 * optional, or false from ValidName, and the functions that take why leave the first reason found
 * there. Nothing is kept between calls, so they can run in any order.
 */
#include "server/api_input.h"

#include <openssl/evp.h>

#include <cctype>
#include <charconv>
#include <nlohmann/json.hpp>

namespace server {

namespace {

// Returns false so that a bool check can report and leave in one statement; the optional readers
// call it and then return nothing themselves. A null why drops the text.
bool Fail(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
}

// The code point at the front of `s` in shortest-form UTF-8, or nothing.
std::optional<char32_t> NextCodePoint(std::string_view& s) {
    // The first byte is read at once, so s must not be empty; the loop in ValidName sees to that.
    // s moves on only after a whole character was accepted.
    const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = b(0);
    size_t n = 0;
    // least is the smallest code point that needs n bytes. C3 A9 gives cp = 3, then 3 << 6 | 0x29
    // = 0xE9, which is not below 0x80 and passes; C0 AF gives 0x2F, below 0x80, and is refused.
    char32_t cp = 0, least = 0;
    if (c < 0x80) {
        n = 1, cp = c;
    } else if ((c & 0xE0) == 0xC0) {
        n = 2, cp = c & 0x1Fu, least = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3, cp = c & 0x0Fu, least = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4, cp = c & 0x07u, least = 0x10000;
    } else {
        return std::nullopt;
    }
    if (s.size() < n) return std::nullopt;
    for (size_t i = 1; i < n; ++i) {
        if ((b(i) & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (b(i) & 0x3Fu);
    }
    // Four bytes can hold values up to 0x1FFFFF, so the end of Unicode needs its own test, as do
    // the surrogates, which fit the three-byte form.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    s.remove_prefix(n);
    return cp;
}

// Takes code points, not bytes: 0x80 to 0x9F also occur as continuation bytes inside ordinary
// characters.
bool Control(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }
// Embeddings, overrides and isolates: they turn the text after them (other names on a board).
bool DirectionOverride(char32_t c) { return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069); }

std::optional<nlohmann::json> JsonObject(std::string_view body, std::string* why) {
    // With exceptions off, a syntax error comes back as a discarded value, so bad input becomes a
    // reason for the caller and not a throw.
    nlohmann::json j = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) {
        Fail(why, "the body is not JSON");
        return std::nullopt;
    }
    if (!j.is_object()) {
        Fail(why, "the body is not a JSON object");
        return std::nullopt;
    }
    return j;
}

}  // namespace

bool ValidName(std::string_view name, std::string* why) {
    size_t count = 0;
    std::string_view rest = name;
    while (!rest.empty()) {
        const std::optional<char32_t> c = NextCodePoint(rest);
        if (!c) return Fail(why, "the name is not valid UTF-8");
        if (Control(*c)) return Fail(why, "the name holds a control character");
        if (DirectionOverride(*c)) return Fail(why, "the name holds a character that overrides the text direction");
        ++count;
    }
    // Code points are counted, not bytes: 24 four-byte characters make 96 bytes and pass, while a
    // letter with a separate combining accent counts as two. An empty name skips the loop and is
    // refused here.
    if (count < kMinNameCharacters || count > kMaxNameCharacters)
        return Fail(why, "a name has " + std::to_string(kMinNameCharacters) + " to " +
                             std::to_string(kMaxNameCharacters) + " characters");
    return true;
}

std::optional<std::string> ReadNameBody(std::string_view body, std::string* why) {
    const auto j = JsonObject(body, why);
    if (!j) return std::nullopt;
    const auto it = j->find("name");
    if (it == j->end() || !it->is_string()) {
        Fail(why, "the body needs \"name\", a text");
        return std::nullopt;
    }
    std::string name = it->get<std::string>();
    if (!ValidName(name, why)) return std::nullopt;
    return name;
}

std::optional<Report> ReadScoreBody(std::string_view body, std::string* why) {
    const auto j = JsonObject(body, why);
    if (!j) return std::nullopt;
    const auto score = j->find("score");
    // A number with a fraction or exponent, even 5.0, is held as floating point and refused, as is
    // an integer too large for 64 bits. Negative integers pass.
    if (score == j->end() || !score->is_number_integer()) {
        Fail(why, "the body needs \"score\", a whole number");
        return std::nullopt;
    }
    Report report;
    // Integers above INT64_MAX are held as unsigned and cut to INT64_MAX; a plain conversion would
    // turn 2^63 into a negative score.
    report.score = score->is_number_unsigned() && score->get<uint64_t>() > INT64_MAX
                       ? INT64_MAX
                       : score->get<int64_t>();
    const auto track = j->find("track");
    // A null track counts as a missing one: both leave report.track unset.
    if (track != j->end() && !track->is_null()) {
        if (!track->is_string()) {
            Fail(why, "\"track\" is the run's track in Base64, a text");
            return std::nullopt;
        }
        report.track = DecodeBase64(track->get_ref<const std::string&>());
        if (!report.track) {
            Fail(why, "\"track\" is not Base64");
            return std::nullopt;
        }
    }
    return report;
}

std::optional<std::string> ReadBearer(std::string_view header) {
    constexpr std::string_view kScheme = "bearer ";  // the scheme's name in any case
    if (header.size() < kScheme.size()) return std::nullopt;
    for (size_t i = 0; i < kScheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(header[i])) != kScheme[i]) return std::nullopt;
    const std::string_view token = header.substr(kScheme.size());
    // The length must match exactly, so a second space after the scheme or a trailing blank is
    // refused too.
    if (token.size() != 64) return std::nullopt;
    for (const char c : token)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
    return std::string(token);
}

std::optional<int> ReadCount(std::string_view text, int min, int max, int fallback) {
    if (text.empty()) return fallback;
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars takes no leading blank or plus sign, and end shows where it stopped: "12x" stops
    // at the x and is refused. The fallback is not held to min and max.
    if (ec != std::errc{} || end != text.data() + text.size() || v < min || v > max) return std::nullopt;
    return v;
}

std::string EncodeBase64(std::string_view bytes) {
    // Each started group of three bytes becomes four characters: 4 bytes give 4 * (6 / 3) = 8.
    // EVP_EncodeBlock also writes a closing zero, which lands on the string's own terminator.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

std::optional<std::string> DecodeBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    size_t pad = 0;
    // EVP_DecodeBlock by itself skips blanks around the text, so the characters are checked first.
    // The count of padding found here is needed again for the length.
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool alpha = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '+' || c == '/';
        if (c == '=' && i + 2 >= text.size()) {
            ++pad;
        } else if (!alpha || pad > 0) {
            return std::nullopt;  // not the alphabet, or a letter after padding
        }
    }
    std::string out(text.size() / 4 * 3, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    // "QUI=" decodes to 3 bytes with pad = 1, which leaves the 2 bytes of "AB".
    out.resize(static_cast<size_t>(n) - pad);  // EVP_DecodeBlock counts the padding as zero bytes
    return out;
}

}  // namespace server
