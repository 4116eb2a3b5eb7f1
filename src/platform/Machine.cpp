// The machine's physical memory, from the system's page count and page size.
#include "platform/Machine.h"

#include <unistd.h>

namespace kestov {

double PhysicalMemoryBytes() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    return static_cast<double>(pages) * static_cast<double>(pageSize);
}

}  // namespace kestov
