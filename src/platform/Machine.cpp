// The machine's physical memory, from the system's page count and page size.
#include "platform/Machine.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <string>

namespace kestov {

// Queries the system for memory figures afresh on each call, keeping no state. The physical size
// is pages times page size, multiplied as doubles so the product cannot overflow a long.
double PhysicalMemoryBytes() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    return static_cast<double>(pages) * static_cast<double>(pageSize);
}

double MemoryLeftForTheProgram() {
    double left = std::numeric_limits<double>::infinity();
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    double kilobytes = 0;
    while (meminfo >> key >> kilobytes) {
        if (key == "MemAvailable:") {
            left = kilobytes * 1024;
            break;
        }
        // Drops the rest of the line, such as the "kB" unit, so the next read starts at a key.
        meminfo.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        std::ifstream statm("/proc/self/statm");
        double pages = 0;
        const long pageSize = sysconf(_SC_PAGE_SIZE);
        // The first number is the whole address space in pages, the quantity RLIMIT_AS bounds; use
        // above the limit counts as 0 left.
        if (statm >> pages && pageSize > 0)
            left = std::min(left, std::max(0.0, static_cast<double>(limit.rlim_cur) -
                                                    pages * static_cast<double>(pageSize)));
    }
    return left;
}

}  // namespace kestov
