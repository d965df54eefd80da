/*
 * Sends each log line to up to three independent outputs: the echo, the file and the in-memory
 * copy. Write and Warn both go through Emit, which is where the switches are checked.
 */
#include "engine/log.h"

#include <algorithm>

namespace bp {

Log::~Log() {
    if (file_) std::fclose(file_);
}

void Log::OpenFile(const std::string& path) {
    if (file_) std::fclose(file_);
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) std::fprintf(stderr, "log: cannot open %s; logging to stderr only\n", path.c_str());
}

void Log::Write(std::string_view line) { Emit(line, false); }

void Log::Emit(std::string_view line, bool warning) {
    // A sink replaces stderr, and it alone receives the warning flag.
    if (echo_ && sink_)
        sink_(line, warning);
    else if (echo_)
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    if (file_) {
        std::fprintf(file_, "%.*s\n", static_cast<int>(line.size()), line.data());
        // Flushing after each line keeps the file current if the program crashes.
        std::fflush(file_);
    }
    if (capture_) lines_.emplace_back(line);
}

void Log::Warn(std::string_view subsystem, std::string_view message) {
    std::string line;
    line.reserve(subsystem.size() + message.size() + 2);
    line.append(subsystem).append(": ").append(message);
    Emit(line, true);
}

bool Log::Contains(std::string_view line) const {
    // Compares whole lines, and only those captured: without SetCapture(true) beforehand there is
    // nothing to find.
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

size_t Log::Count(std::string_view line) const {
    return static_cast<size_t>(std::count(lines_.begin(), lines_.end(), line));
}

}  // namespace bp
