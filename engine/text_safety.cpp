/*
 * Reads UTF-8 one code point at a time and builds the name checks, cutting and log quoting on that
 * one decoder. The loops advance by the length DecodeUtf8 reports, which is at least 1, so they
 * also get past malformed input.
 */
#include "engine/text_safety.h"

#include <cstdint>
#include <cstdio>

namespace bp {

char32_t DecodeUtf8(std::string_view s, size_t i, size_t* len) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    *len = 1;
    if (c < 0x80) return c;
    // Lead bytes from 0xF5 up land in the 3-byte case here, so the next line also rejects a lead
    // from 0xF0 whose n is not 4.
    const size_t n = c >= 0xF0 && c < 0xF5 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
    if (n == 0 || (c >= 0xF0 && n != 4) || i + n > s.size()) return 0xFFFD;
    // Keeps the lead byte's payload bits: for C3 A9 the mask is 0x1F, leaving 3, and the loop then
    // makes 3 << 6 | 0x29 = 0xE9.
    char32_t cp = c & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // Refuses values spelt with more bytes than they need: E0 80 80 decodes to 0, below the 0x800
    // a 3-byte form must reach.
    const char32_t least = n == 2 ? 0x80 : n == 3 ? 0x800 : 0x10000;
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
    *len = n;
    return cp;
}

bool IsRefusedInName(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x2069) || c == 0xFEFF ||
           (c >= 0xFFF9 && c <= 0xFFFB);
}

bool HasRefusedInName(std::string_view name) {
    for (size_t i = 0, len = 1; i < name.size(); i += len)
        if (IsRefusedInName(DecodeUtf8(name, i, &len))) return true;
    return false;
}

std::string CutToCharacters(std::string_view s, size_t characters) {
    size_t end = 0;
    for (size_t n = 0, len = 1; end < s.size() && n < characters; ++n, end += len) DecodeUtf8(s, end, &len);
    return std::string(s.substr(0, end));
}

std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size();) {
        size_t len = 1;
        const char32_t c = DecodeUtf8(text, i, &len);
        // A real U+FFFD in the text takes three bytes, so length 1 marks a malformed byte.
        const bool bad = c == 0xFFFD && len == 1;
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (bad || IsRefusedInName(c)) {
            char buf[8];
            // The code points refused here are at most 0xFFFF, so the escape is six characters and
            // fits buf with its terminator.
            std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(bad ? 0xFFFD : c));
            out += buf;
        } else {
            out.append(text.substr(i, len));
        }
        i += len;
    }
    return out + "\"";
}

}  // namespace bp
