// The machine's memory: its physical size from the system's page count and page size, and the
// memory still available to the process from /proc and the control-group files.
#include "platform/Machine.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace kestov {

namespace {

std::optional<std::string> FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A whole number at the start of `text` (blanks skipped); nothing for "max" or anything else.
std::optional<double> LeadingNumber(std::string_view text) {
    size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) return std::nullopt;
    unsigned long long value = 0;
    auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), value);
    if (error != std::errc{}) return std::nullopt;
    return static_cast<double>(value);
}

std::optional<double> NumberFile(const std::string& path) {
    std::optional<std::string> text = FileText(path);
    if (!text) return std::nullopt;
    return LeadingNumber(*text);
}

// The value of the line "name value" (or "name: value") of a file such as meminfo or memory.stat.
std::optional<double> NamedValue(const std::string& path, const std::string& name) {
    std::optional<std::string> text = FileText(path);
    if (!text) return std::nullopt;
    std::istringstream lines(*text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind(name, 0) != 0 || line.size() == name.size()) continue;
        const char next = line[name.size()];
        if (next != ' ' && next != ':' && next != '\t') continue;
        return LeadingNumber(std::string_view(line).substr(name.size() + (next == ':' ? 1 : 0)));
    }
    return std::nullopt;
}

// The group folder and each folder above it up to the mount point, the group's own first.
std::vector<std::string> GroupAndAncestors(const std::string& mount, std::string group) {
    std::vector<std::string> folders;
    while (!group.empty() && group.back() == '/') group.pop_back();
    while (!group.empty()) {
        folders.push_back(mount + group);
        group.erase(group.rfind('/') == std::string::npos ? 0 : group.rfind('/'));
    }
    folders.push_back(mount);
    return folders;
}

// Room under one group's limit: the limit less what the group holds, its inactive file cache
// counting as free (the kernel drops that cache before it refuses memory).
std::optional<double> RoomUnderLimit(std::optional<double> limit, std::optional<double> used,
                                     std::optional<double> inactiveFiles) {
    if (!limit || !used) return std::nullopt;
    return std::max(0.0, *limit - std::max(0.0, *used - inactiveFiles.value_or(0)));
}

struct GroupLines {
    std::optional<std::string> Unified;  // the v2 group, from the line "0::path"
    std::optional<std::string> Memory;   // the v1 memory controller's group
};

GroupLines ReadGroupLines(const std::string& procFolder) {
    GroupLines groups;
    std::optional<std::string> text = FileText(procFolder + "/self/cgroup");
    if (!text) return groups;
    std::istringstream lines(*text);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t first = line.find(':');
        const size_t second = first == std::string::npos ? first : line.find(':', first + 1);
        if (second == std::string::npos) continue;
        const std::string controllers = line.substr(first + 1, second - first - 1);
        const std::string path = line.substr(second + 1);
        if (line.compare(0, first, "0") == 0 && controllers.empty()) groups.Unified = path;
        std::istringstream names(controllers);
        std::string name;
        while (std::getline(names, name, ','))
            if (name == "memory") groups.Memory = path;
    }
    return groups;
}

// The least room under the limits of the group and its ancestors in one hierarchy; `room` tells the
// room of one folder. A group whose folder is not seen (a namespace that mounts the group itself at
// the mount point) is looked for at the mount point.
template <typename Room>
std::optional<double> LeastRoom(const std::string& mount, const std::string& group, Room room) {
    std::optional<double> least;
    for (const std::string& folder : GroupAndAncestors(mount, group)) {
        if (std::optional<double> r = room(folder)) least = least ? std::min(*least, *r) : *r;
    }
    return least;
}

std::optional<double> RoomUnderVersion2Limits(const std::string& mount, const std::string& group) {
    return LeastRoom(mount, group, [](const std::string& folder) {
        return RoomUnderLimit(NumberFile(folder + "/memory.max"), NumberFile(folder + "/memory.current"),
                              NamedValue(folder + "/memory.stat", "inactive_file"));
    });
}

std::optional<double> RoomUnderVersion1Limits(const std::string& mount, const std::string& group) {
    return LeastRoom(mount, group, [](const std::string& folder) {
        std::optional<double> limit = NumberFile(folder + "/memory.limit_in_bytes");
        // A v1 group's limit also holds its ancestors' when it is hierarchical.
        if (std::optional<double> hierarchical =
                NamedValue(folder + "/memory.stat", "hierarchical_memory_limit"))
            limit = limit ? std::min(*limit, *hierarchical) : *hierarchical;
        return RoomUnderLimit(limit, NumberFile(folder + "/memory.usage_in_bytes"),
                              NamedValue(folder + "/memory.stat", "total_inactive_file"));
    });
}

}  // namespace

namespace {

// `bytes` in units of `tenth` bytes, shown in tens of them with one decimal.
std::string OneDecimal(double bytes, double tenth, bool roundUp) {
    const double tenths = bytes / tenth;
    const double rounded = (roundUp ? std::ceil(tenths) : std::floor(tenths)) / 10;
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, 1);
    return std::string(buffer, result.ptr);
}

}  // namespace

std::string GigabytesText(double bytes, bool roundUp) { return OneDecimal(bytes, 1e8, roundUp); }

std::string SizeText(double bytes, double scale, bool roundUp) {
    if (scale >= 1e9) return OneDecimal(bytes, 1e8, roundUp) + " GB";
    if (scale >= 1e6) return OneDecimal(bytes, 1e5, roundUp) + " MB";
    return OneDecimal(bytes, 1e2, roundUp) + " KB";
}

std::optional<double> FreeDiskBytes(const std::string& folder) {
    std::error_code ec;
    const std::filesystem::space_info space = std::filesystem::space(folder, ec);
    if (ec || space.available == static_cast<std::uintmax_t>(-1)) return std::nullopt;
    return static_cast<double>(space.available);
}

double PhysicalMemoryBytes() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    return static_cast<double>(pages) * static_cast<double>(pageSize);
}

std::optional<double> MemoryAvailableBytes(const MemoryInformationFolders& folders) {
    std::optional<double> available;
    if (std::optional<double> kilobytes = NamedValue(folders.Proc + "/meminfo", "MemAvailable"))
        available = *kilobytes * 1024;
    const GroupLines groups = ReadGroupLines(folders.Proc);
    std::vector<std::optional<double>> rooms;
    if (groups.Unified) {
        rooms.push_back(RoomUnderVersion2Limits(folders.ControlGroups, *groups.Unified));
        rooms.push_back(RoomUnderVersion2Limits(folders.ControlGroups + "/unified", *groups.Unified));
    }
    if (groups.Memory)
        rooms.push_back(RoomUnderVersion1Limits(folders.ControlGroups + "/memory", *groups.Memory));
    for (const std::optional<double>& room : rooms)
        if (room) available = available ? std::min(*available, *room) : *room;
    if (available) return available;
    if (const double physical = PhysicalMemoryBytes(); physical > 0) return physical;
    return std::nullopt;
}

double MemoryLeftForTheProgram(const MemoryInformationFolders& folders) {
    double left = MemoryAvailableBytes(folders).value_or(std::numeric_limits<double>::infinity());
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        std::ifstream statm(folders.Proc + "/self/statm");
        double pages = 0;
        const long pageSize = sysconf(_SC_PAGE_SIZE);
        if (statm >> pages && pageSize > 0)
            left = std::min(left, std::max(0.0, static_cast<double>(limit.rlim_cur) -
                                                    pages * static_cast<double>(pageSize)));
    }
    return left;
}

}  // namespace kestov
