// What the program asks of the machine it runs on: how much memory it has, and how much of it the
// process may still take.
#pragma once

#include <optional>
#include <string>

namespace kestov {

// The machine's physical memory in bytes; 0 when the system does not say.
double PhysicalMemoryBytes();

// Where the system tells about memory: its process information folder (/proc) and the mount point of
// its control groups (/sys/fs/cgroup). Tests point them at folders of fake files.
struct MemoryInformationFolders {
    std::string Proc = "/proc";
    std::string ControlGroups = "/sys/fs/cgroup";
};

// The bytes this process can still take: the system's estimate of memory available without swapping
// (MemAvailable of meminfo), and no more than the room left under the memory limits of the process's
// control group and of every group above it (cgroup v2 memory.max less memory.current, or v1
// memory.limit_in_bytes less memory.usage_in_bytes; file cache that can be dropped counts as room).
// Falls back on the physical memory when the system says nothing; nothing when nothing is known.
std::optional<double> MemoryAvailableBytes(const MemoryInformationFolders& folders = {});

// The bytes that a user may still write into the file system that holds `folder`; nothing when
// the system does not say (no such folder).
std::optional<double> FreeDiskBytes(const std::string& folder);

// Bytes as gigabytes with one decimal ("13.2"), rounded up or down, so that a need above what the
// machine has never shows as equal to it.
std::string GigabytesText(double bytes, bool roundUp);

// Bytes with one decimal and the unit that suits `scale` ("64.1 GB", "3.5 MB", "0.8 KB"), rounded
// up or down as above.
std::string SizeText(double bytes, double scale, bool roundUp);

// The memory the program may still take, in bytes: the least of what the system has available to
// the process (MemoryAvailableBytes) and what the program's own limit (ulimit -v) leaves; infinity
// when neither is known.
double MemoryLeftForTheProgram(const MemoryInformationFolders& folders = {});

}  // namespace kestov
