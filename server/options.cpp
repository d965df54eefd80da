/*
 * Turns the command line into Options in one pass from left to right, starting from the defaults
 * in the structs. Number and HostPort check values before storing them, and the first bad argument
 * ends the parse with a reason and no Options. Rules that involve two options wait until the pass
 * is over, so the order of arguments does not matter to them.
 */
#include "server/options.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>

namespace server {

// The defaults named here are plain text, separate from those in HttpSettings and WriteLimits; a
// change to one needs the same change in the other.
const char* const kUsage =
    "usage: balancepoint-server [options]\n"
    "  --listen ADDR:PORT      where to listen (default 127.0.0.1:8787; port 0: any free port)\n"
    "  --data DIR              the SQLite store's folder (default: the user's data folder)\n"
    "  --database URL          a PostgreSQL store (postgresql://...) instead of SQLite\n"
    "  --threads N             connections served at once (default 64)\n"
    "  --token-rate R          writes a second per player (default 2; 0: no limit)\n"
    "  --token-burst N         writes at once per player (default 20)\n"
    "  --address-rate R        writes a second per client address (default 10; 0: no limit)\n"
    "  --address-burst N       writes at once per client address (default 60)\n"
    "  --trust-proxy ADDR      believe X-Forwarded-For from this peer (repeatable)\n"
    "  --web DIR               also serve the web build in DIR (paths outside /v1/ and /healthz)\n"
    "  --version, --help\n";

namespace {

// T comes from both min and out, so callers write 0.0 for a double and 0 for an int. *out changes
// only on success.
template <class T>
bool Number(const std::string& text, T min, T* out) {
    T v{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be used: "64x" stops before the x and is refused, as is a number too
    // large for T.
    if (ec != std::errc{} || end != text.data() + text.size() || v < min) return false;
    *out = v;
    return true;
}

// "127.0.0.1:8787", "[::1]:8787", "localhost:0".
bool HostPort(const std::string& text, std::string* host, int* port) {
    // The last colon splits host from port, since an IPv6 host has colons itself: "[::1]:8787"
    // splits at index 5 into "[::1]" and "8787", and the brackets are then taken off.
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    std::string h = text.substr(0, colon);
    if (h.size() >= 2 && h.front() == '[' && h.back() == ']') h = h.substr(1, h.size() - 2);
    int p = 0;
    if (h.empty() || !Number(text.substr(colon + 1), 0, &p) || p > 65535) return false;
    *host = h;
    *port = p;
    return true;
}

}  // namespace

std::string DefaultDataDir() {
    namespace fs = std::filesystem;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // The slashes bind tighter than the ?:, so .local/share is added only to the home folder, not
    // to XDG_DATA_HOME. An empty variable counts as unset, and without HOME the path starts at the
    // current folder.
    fs::path base = xdg && *xdg ? fs::path(xdg) : fs::path(home && *home ? home : ".") / ".local" / "share";
    return (base / "Balance Point" / "balancepoint-server").string();
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* why) {
    Options o;
    const auto fail = [&](std::string text) -> std::optional<Options> {
        if (why) *why = std::move(text);
        return std::nullopt;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Flags without a value are handled before the check for one, so they may stand last.
        // Parsing goes on after them, and a later bad argument still fails the whole line.
        if (a == "--help" || a == "-h") {
            o.help = true;
            continue;
        }
        if (a == "--version") {
            o.version = true;
            continue;
        }
        // Every other option takes the next argument as its value. At the end of the line there is
        // none, and the message depends on whether the argument looks like an option.
        if (i + 1 >= args.size()) return fail(a.rfind("--", 0) == 0 ? a + " needs a value" : "unknown argument " + a);
        const std::string& v = args[++i];
        bool ok = true;
        if (a == "--listen") {
            ok = HostPort(v, &o.http.host, &o.http.port);
        } else if (a == "--data") {
            o.dataDir = v;
        } else if (a == "--database") {
            ok = v.rfind("postgresql://", 0) == 0 || v.rfind("postgres://", 0) == 0;
            o.database = v;
        } else if (a == "--threads") {
            ok = Number(v, 1, &o.http.threads);
        } else if (a == "--token-rate") {
            // A rate may be 0, which means no limit, while a burst must be at least 1.
            ok = Number(v, 0.0, &o.limits.tokenRate);
        } else if (a == "--token-burst") {
            ok = Number(v, 1.0, &o.limits.tokenBurst);
        } else if (a == "--address-rate") {
            ok = Number(v, 0.0, &o.limits.addressRate);
        } else if (a == "--address-burst") {
            ok = Number(v, 1.0, &o.limits.addressBurst);
        } else if (a == "--web") {
            ok = !v.empty();
            o.webDir = v;
        } else if (a == "--trust-proxy") {
            // Repeats add up here; for the other options with a value the last one wins.
            o.http.trustedProxies.push_back(v);
        } else {
            return fail("unknown option " + a);
        }
        if (!ok) return fail("bad value for " + a + ": " + v);
    }
    if (!o.dataDir.empty() && !o.database.empty()) return fail("--data and --database exclude each other");
    // After this just one of database and dataDir is set, which Open in main.cpp relies on to
    // choose the store.
    if (o.database.empty() && o.dataDir.empty()) o.dataDir = DefaultDataDir();
    return o;
}

}  // namespace server
