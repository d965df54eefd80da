#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace test_support {

// Runs a shell command and appends what it printed (stdout and stderr) to *out; returns its
// exit status, or -1 when it could not run or did not exit normally.
inline int Shell(const std::string& command, std::string* out) {
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) out->append(buf, n);
    const int st = ::pclose(p);
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

}  // namespace test_support
