/*
 * Builds the pieces of a request's address: one name percent-encoded as a path segment, and the
 * server joined to a path.
 */
#include "sdk/http_transport.h"

namespace bp {

std::string EscapePathSegment(std::string_view segment) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(segment.size());
    for (const char ch : segment) {
        // Plain char may be signed, and a negative value would index outside kHex. The two UTF-8
        // bytes of "é" become "%C3%A9", and "/" becomes "%2F".
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string ServerUrl(std::string server, std::string_view path) {
    while (!server.empty() && server.back() == '/') server.pop_back();
    // Nothing is put between the two, so path must bring its own leading slash.
    server += path;
    return server;
}

}  // namespace bp
