#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

// The web build's files, served from one folder as a phone needs them: the precompressed
// sibling (NAME.br, NAME.gz) the client accepts, ETag revalidation, long-lived caching of
// content-hashed names. Only regular files of the web's own types inside the folder are
// served: no `..`, no symbolic link anywhere on the way, no hidden files, no build leftovers.
// Every request resolves its path afresh from the folder's name, so a rebuild shows at once.
namespace server {

struct FileRequest {
    std::string method;  // GET and HEAD are served, others refused
    std::string path;    // percent-decoded once, without the query
    std::string acceptEncoding, ifNoneMatch;
    std::string range, ifRange;  // one byte range is served; several get the whole file
};

// An open file, read while its answer is sent.
class ServedFile {
public:
    ServedFile(int fd, size_t size) : fd_(fd), size_(size) {}
    ~ServedFile();
    ServedFile(const ServedFile&) = delete;
    ServedFile& operator=(const ServedFile&) = delete;
    size_t size() const { return size_; }
    // Up to `length` bytes from `offset` into *out; false on a read error or a file that
    // shrank.
    bool Read(size_t offset, size_t length, std::string* out) const;

private:
    int fd_;
    size_t size_;
};

struct FileAnswer {
    int status = 404;
    std::string contentType;
    std::vector<std::pair<std::string, std::string>> headers;
    std::shared_ptr<ServedFile> file;  // the body of a 200 or 206
    size_t offset = 0, length = 0;     // the part of it sent
};

class StaticFiles {
public:
    // Throws std::runtime_error when `folder` cannot be opened as a folder.
    explicit StaticFiles(const std::string& folder);

    FileAnswer Serve(const FileRequest& request) const;
    // The Content-Type of a servable name, or "" for a name that is never served.
    static std::string TypeOf(const std::string& name);

private:
    std::string folder_;
};

}  // namespace server
