// The benchmarks' look at their own resident memory.
#pragma once

#include <fstream>

#include <unistd.h>

// The process's resident set now, in MiB (from /proc/self/statm); 0 when it cannot be read.
inline double ResidentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}
