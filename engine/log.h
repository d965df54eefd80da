#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace bp {

// The development log: stderr, optionally a file, and an in-memory copy that tests read.
// Lines have no user-visible effect.
class Log final {
public:
    Log() = default;
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    // Opens (truncates) a log file; failure is reported on stderr and logging goes on without it.
    void OpenFile(const std::string& path);
    void SetEcho(bool toStderr) { echo_ = toStderr; }
    // Where echoed lines go instead of stderr (a browser's console keeps warnings apart).
    using EchoSink = void (*)(std::string_view line, bool warning);
    void SetEchoSink(EchoSink sink) { sink_ = sink; }
    // Keeps every line in memory (tests); off by default so a long run does not grow.
    void SetCapture(bool capture) { capture_ = capture; }

    void Write(std::string_view line);
    // "subsystem: message" form for the engine's own warnings.
    void Warn(std::string_view subsystem, std::string_view message);

    const std::vector<std::string>& Lines() const { return lines_; }
    bool Contains(std::string_view line) const;
    size_t Count(std::string_view line) const;
    void ClearCaptured() { lines_.clear(); }

private:
    void Emit(std::string_view line, bool warning);

    std::FILE* file_ = nullptr;
    EchoSink sink_ = nullptr;
    bool echo_ = true;
    bool capture_ = false;
    std::vector<std::string> lines_;
};

}  // namespace bp
