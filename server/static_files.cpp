/*
 * Turns a GET or HEAD request into an answer: a status, headers and, for a 200 or 206, an open
 * file with the part of it to send. Serve refuses bad methods, paths and types before touching the
 * disk, walks down the folders one descriptor at a time, and picks a packed sibling when the
 * client takes one. ETag, 304 and ranges come last, because they all depend on which file was
 * picked. Nothing but the folder's name is kept between requests.
 */
#include "server/static_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace server {

namespace {

// What the web build holds; any other name (object files, CMake's and Ninja's files) is never
// served.
constexpr std::pair<std::string_view, std::string_view> kTypes[] = {
    {"html", "text/html; charset=utf-8"},
    {"js", "text/javascript; charset=utf-8"},
    {"mjs", "text/javascript; charset=utf-8"},
    {"css", "text/css; charset=utf-8"},
    {"json", "application/json"},
    {"webmanifest", "application/manifest+json"},
    {"wasm", "application/wasm"},
    {"data", "application/octet-stream"},
    {"svg", "image/svg+xml"},
    {"png", "image/png"},
    {"webp", "image/webp"},
    {"ico", "image/x-icon"},
    {"woff2", "font/woff2"},
    {"ttf", "font/ttf"},
    {"ogg", "audio/ogg"},
};

// One year in seconds: 365 * 86400 = 31536000. Fit only for names whose content cannot change, see
// Hashed.
constexpr std::string_view kImmutable = "public, max-age=31536000, immutable";

// `name` is the token used in the HTTP headers, `suffix` what is added to the plain file's name to
// find its packed sibling.
struct Encoding {
    std::string_view name, suffix;
};
// Best first.
constexpr Encoding kEncodings[] = {{"br", ".br"}, {"gzip", ".gz"}};

// The path's segments under the folder, or the status that refuses it.
int Segments(const std::string& path, std::vector<std::string>* out) {
    if (path.empty() || path[0] != '/') return 400;
    // A NUL would end the name early at c_str() in openat, so the name whose type was checked
    // would differ from the file opened.
    if (path.find('\0') != std::string::npos || path.find('\\') != std::string::npos) return 400;
    std::string_view rest(path);
    rest.remove_prefix(1);
    // A path that ends in a slash means that folder's index.html: "/" gives {"index.html"}, "/a/"
    // gives {"a", "index.html"}, "/a/b.js" gives {"a", "b.js"}.
    std::string last = "index.html";
    for (;;) {
        const size_t slash = rest.find('/');
        const std::string_view s = rest.substr(0, slash);
        if (slash == std::string_view::npos) {
            if (!s.empty()) last = std::string(s);
            break;
        }
        out->emplace_back(s);
        rest.remove_prefix(slash + 1);
    }
    out->push_back(std::move(last));
    // The first offending segment decides the status: "/a/../b.js" gives 400, but "/.x/../b.js"
    // gives 404.
    for (const std::string& s : *out) {
        if (s == "." || s == "..") return 400;
        // Empty segments ("//etc"), hidden files and CMake's own folder are no part of the site.
        if (s.empty() || s[0] == '.' || s == "CMakeFiles") return 404;
    }
    return 0;
}

// A name with a content hash in it ("index.0123456789abcdef.wasm") never changes content.
bool Hashed(std::string_view name) {
    // Only the parts between the first and the last dot are looked at, so "app.js", with one dot,
    // has none and is not hashed.
    const size_t first = name.find('.'), last = name.rfind('.');
    if (first == std::string_view::npos || first == last) return false;
    std::string_view middle = name.substr(first + 1, last - first - 1);
    for (;;) {
        const size_t dot = middle.find('.');
        const std::string_view part = middle.substr(0, dot);
        // Sixteen or more lowercase hex digits count as a hash. A shorter or uppercase one does
        // not, and its file is then revalidated on each use, which is slower but never stale.
        bool hex = part.size() >= 16;
        for (char c : part) hex = hex && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
        if (hex) return true;
        if (dot == std::string_view::npos) return false;
        middle.remove_prefix(dot + 1);
    }
}

// Strips the spaces and tabs HTTP allows around list items. The result points into the caller's
// text and copies nothing.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The casts matter: std::tolower is undefined for a negative char, and header bytes above 127 can
// be negative.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Whether Accept-Encoding takes `coding`: named (or "*") with a q above zero.
bool Accepts(std::string_view header, std::string_view coding) {
    int named = -1, star = -1;  // -1: not listed, 0: refused, 1: accepted
    while (!header.empty()) {
        const size_t comma = header.find(',');
        std::string_view item = header.substr(0, comma);
        // Moves past the comma; without one the header becomes empty, which ends the loop after
        // this item.
        header = comma == std::string_view::npos ? std::string_view() : header.substr(comma + 1);
        const size_t semi = item.find(';');
        const std::string_view token = Trim(item.substr(0, semi));
        int accepted = 1;
        if (semi != std::string_view::npos) {
            std::string_view param = Trim(item.substr(semi + 1));
            if (param.size() >= 2 && (param[0] == 'q' || param[0] == 'Q') && param[1] == '=') {
                param.remove_prefix(2);
                // q is 0 only when every digit is 0 ("0", "0.0", "0.000").
                accepted = param.find_first_not_of("0.") != std::string_view::npos ? 1 : 0;
            }
        }
        if (EqualsNoCase(token, coding)) named = accepted;
        if (token == "*") star = accepted;
    }
    // A coding's own entry beats the star: "gzip;q=0, *" refuses gzip (named 0) yet takes br
    // (named -1, star 1). An empty header accepts nothing, so the plain file is sent.
    return named >= 0 ? named == 1 : star == 1;
}

// Whether If-None-Match names `etag` (or is "*"); tags compare weakly, as the header asks.
bool Matches(std::string_view header, std::string_view etag) {
    while (!header.empty()) {
        // Splitting at commas is enough here, since the tags ETag makes hold only hex digits,
        // dashes, a coding name and quotes.
        const size_t comma = header.find(',');
        std::string_view tag = Trim(header.substr(0, comma));
        header = comma == std::string_view::npos ? std::string_view() : header.substr(comma + 1);
        if (tag == "*") return true;
        // A cache may hand back our tag marked weak: W/"ff-10" must still match "ff-10".
        if (tag.size() > 2 && tag.substr(0, 2) == "W/") tag.remove_prefix(2);
        if (tag == etag) return true;
    }
    return false;
}

std::optional<size_t> Number(std::string_view s) {
    // At most 18 digits, so the value stays below 10^18 and cannot overflow a 64-bit size_t. Signs
    // and blanks inside are refused by the digit check.
    if (s.empty() || s.size() > 18) return std::nullopt;
    size_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + static_cast<size_t>(c - '0');
    }
    return v;
}

// The one byte range of a Range header over `size` bytes: {offset, length}; {size, 0} when it
// cannot be met; nothing when the header is to be ignored (not bytes, several ranges, unreadable).
std::optional<std::pair<size_t, size_t>> ByteRange(std::string_view header, size_t size) {
    header = Trim(header);
    if (header.substr(0, 6) != "bytes=") return std::nullopt;
    header.remove_prefix(6);
    if (header.find(',') != std::string_view::npos) return std::nullopt;
    const size_t dash = header.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const std::string_view a = Trim(header.substr(0, dash)), b = Trim(header.substr(dash + 1));
    const std::pair<size_t, size_t> unmet{size, 0};
    // "bytes=-500" over 2000 bytes gives {1500, 500}; over 300 bytes it gives {0, 300}, the whole
    // file.
    if (a.empty()) {  // the last b bytes
        const auto n = Number(b);
        if (!n) return std::nullopt;
        if (*n == 0 || size == 0) return unmet;
        const size_t length = std::min(*n, size);
        return std::pair{size - length, length};
    }
    const auto first = Number(a);
    // An open end becomes the largest size_t and is cut to the last byte below: "bytes=500-" over
    // 2000 bytes gives {500, 1500}.
    const auto last = b.empty() ? std::optional<size_t>(SIZE_MAX) : Number(b);
    // A backward range such as "9-5" counts as unreadable, so the whole file is sent rather than a
    // 416.
    if (!first || !last || *last < *first) return std::nullopt;
    // Also guards the next line: with size 0 every start ends here, so size - 1 never wraps round.
    if (*first >= size) return unmet;
    return std::pair{*first, std::min(*last, size - 1) - *first + 1};
}

// O_NOFOLLOW guards only the last part of a path, so `name` must be a single segment without a
// slash; Segments ensures that by splitting at each one. The caller owns the descriptor returned.
int OpenBelow(int dir, const std::string& name, int flags) {
    int fd;
    do {
        fd = openat(dir, name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// A regular file opened read-only under `dir`, never through a link; -1 otherwise.
int OpenRegular(int dir, const std::string& name, struct stat* st) {
    // O_NONBLOCK: a planted FIFO must not hold the thread up in open().
    const int fd = OpenBelow(dir, name, O_RDONLY | O_NONBLOCK);
    if (fd < 0) return -1;
    // Checks the descriptor already open, not the name again, so the file examined is the very one
    // that will be read.
    if (fstat(fd, st) != 0 || !S_ISREG(st->st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

// Size and modification time in hex, then the coding: 255 bytes, 16 ns and "br" give "ff-10-br",
// quotes included. The coding keeps the tags of packed and plain forms apart. The longest result
// is well under 80 characters.
std::string ETag(const struct stat& st, std::string_view encoding) {
    char buf[80];
    const long long ns = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    std::snprintf(buf, sizeof buf, "\"%llx-%llx%s%.*s\"", static_cast<unsigned long long>(st.st_size),
                  static_cast<unsigned long long>(ns), encoding.empty() ? "" : "-", static_cast<int>(encoding.size()),
                  encoding.data());
    return buf;
}

// Whole seconds: compressors that copy their input's time (brotli) keep only its seconds.
bool NotOlder(const struct stat& a, const struct stat& b) { return a.st_mtim.tv_sec >= b.st_mtim.tv_sec; }

}  // namespace

// The object owns the descriptor given to its constructor; as it cannot be copied, the descriptor
// is closed once.
ServedFile::~ServedFile() { close(fd_); }

// All or nothing: true means exactly `length` bytes were read. After false, *out still has that
// size but its tail was not filled. pread takes its own offset, so calls do not disturb each
// other's position.
bool ServedFile::Read(size_t offset, size_t length, std::string* out) const {
    out->resize(length);
    size_t got = 0;
    while (got < length) {
        const ssize_t n = pread(fd_, out->data() + got, length - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

namespace {

// A link is followed here, for the folder itself; links below it are refused by OpenBelow.
int OpenFolder(const std::string& folder) { return open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }

}  // namespace

// Opens the folder only to fail early on a wrong setting; Serve opens it again by name.
StaticFiles::StaticFiles(const std::string& folder) : folder_(folder) {
    const int fd = OpenFolder(folder);
    if (fd < 0) throw std::runtime_error("cannot open the web folder " + folder);
    close(fd);
}

// Case counts, and only the last extension is used: "app.js.br" ends in "br", which is not in the
// table, so a packed sibling cannot be asked for by its own name.
std::string StaticFiles::TypeOf(const std::string& name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) return {};
    const std::string_view ext = std::string_view(name).substr(dot + 1);
    for (const auto& [e, type] : kTypes)
        if (e == ext) return std::string(type);
    return {};
}

FileAnswer StaticFiles::Serve(const FileRequest& request) const {
    // The status starts as 404, so each bare `return answer` below means not found.
    FileAnswer answer;
    if (request.method != "GET" && request.method != "HEAD") {
        answer.status = 405;
        answer.headers.emplace_back("Allow", "GET, HEAD");
        return answer;
    }
    std::vector<std::string> segments;
    if (const int refused = Segments(request.path, &segments)) {
        answer.status = refused;
        return answer;
    }
    const std::string& name = segments.back();
    const std::string type = TypeOf(name);
    if (type.empty()) return answer;

    // The folder by its name each time: a build that replaces it whole is served at once.
    int dir = OpenFolder(folder_);
    // Each step opens the child, then closes its parent. A failed open leaves dir at -1, which
    // ends the loop and gives 404. The last segment is left for OpenRegular.
    for (size_t i = 0; dir >= 0 && i + 1 < segments.size(); ++i) {
        const int next = OpenBelow(dir, segments[i], O_RDONLY | O_DIRECTORY);
        close(dir);
        dir = next;
    }
    if (dir < 0) return answer;
    struct stat plain {};
    int fd = OpenRegular(dir, name, &plain);
    std::string_view encoding;
    struct stat served = plain;
    // Siblings are tried only beside an existing plain file, as its time decides whether they are
    // current; "app.js.br" alone does not serve "app.js".
    if (fd >= 0) {
        for (const Encoding& e : kEncodings) {
            if (!Accepts(request.acceptEncoding, e.name)) continue;
            struct stat st {};
            const int packed = OpenRegular(dir, name + std::string(e.suffix), &st);
            if (packed < 0) continue;
            // A sibling older than its file is left over from an earlier build.
            if (!NotOlder(st, plain)) {
                close(packed);
                continue;
            }
            close(fd);
            fd = packed;
            // Size and ETag must describe the file actually sent, so `served` changes together
            // with fd.
            served = st;
            encoding = e.name;
            break;
        }
    }
    close(dir);
    if (fd < 0) return answer;
    // From here the ServedFile owns fd, so the 304 and 416 returns below close it too.
    auto file = std::make_shared<ServedFile>(fd, static_cast<size_t>(served.st_size));

    const std::string etag = ETag(served, encoding);
    answer.contentType = type;
    // Set before the 304 check so that a 304 carries them too. Vary goes out even with the plain
    // file, or a shared cache could give one client's coding to another that cannot read it.
    answer.headers = {{"ETag", etag},
                      {"Cache-Control", Hashed(name) ? std::string(kImmutable) : std::string("no-cache")},
                      {"Vary", "Accept-Encoding"},
                      {"X-Content-Type-Options", "nosniff"}};
    if (Matches(request.ifNoneMatch, etag)) {
        answer.status = 304;
        return answer;
    }
    if (!encoding.empty()) answer.headers.emplace_back("Content-Encoding", std::string(encoding));
    answer.headers.emplace_back("Accept-Ranges", "bytes");
    answer.status = 200;
    // The whole file unless a range narrows it. If-Range must equal the ETag exactly; a date or a
    // weak tag there gets the whole file.
    answer.length = file->size();
    // A range of what this answer sends, unless If-Range names another version.
    const auto range = request.range.empty() || (!request.ifRange.empty() && request.ifRange != etag)
                           ? std::nullopt
                           : ByteRange(request.range, file->size());
    // A length of 0 can only be ByteRange's mark for a range that cannot be met; a met one holds
    // at least one byte.
    if (range && range->second == 0) {
        answer.status = 416;
        answer.headers.emplace_back("Content-Range", "bytes */" + std::to_string(file->size()));
        return answer;
    }
    if (range) {
        answer.status = 206;
        answer.offset = range->first;
        answer.length = range->second;
        // The end is inclusive: offset 500 and length 1500 of 2000 give "bytes 500-1999/2000".
        answer.headers.emplace_back("Content-Range", "bytes " + std::to_string(range->first) + "-" +
                                                         std::to_string(range->first + range->second - 1) + "/" +
                                                         std::to_string(file->size()));
    }
    answer.file = std::move(file);
    return answer;
}

}  // namespace server
