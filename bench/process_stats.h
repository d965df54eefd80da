#pragma once

// What the benchmarks read about their own process (Linux /proc; 0 elsewhere).

#include <dirent.h>
#include <unistd.h>

#include <cstdio>

namespace bench {

// Resident memory, MiB.
inline double ResidentMiB() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Open file descriptors.
inline int OpenFiles() {
    int n = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (const dirent* ent = readdir(d)) n += ent->d_name[0] != '.';
        closedir(d);
        --n;  // the one reading the directory
    }
    return n;
}

}  // namespace bench
