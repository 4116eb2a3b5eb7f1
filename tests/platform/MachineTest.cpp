// The memory available to the process, read from fake /proc and control-group files.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "platform/Machine.h"
#include "support/TestState.h"

namespace kestov::testing {
namespace {

// A fake /proc and /sys/fs/cgroup, each file given by its path below the test folder.
struct FakeSystem {
    // Folders is built from this folder's path, and members are initialized in the order they are
    // declared, so Folder must stay above it.
    TemporaryFolder Folder;
    // The names are joined to Path() without a slash between them, so this relies on the path
    // ending in one.
    MemoryInformationFolders Folders{Folder.Path() + "proc", Folder.Path() + "cgroup"};
    void Write(const std::string& path, const std::string& text) {
        const std::filesystem::path full = Folder.Path() + path;
        // A group file such as cgroup/user.slice/app.scope/memory.max lies several folders deep.
        // Folders that an earlier Write made are no error here, so the files of a case may come in
        // any order.
        std::filesystem::create_directories(full.parent_path());
        WriteBytes(full.string(), text);
    }
};

// The three memory figures differ, so a reader that took MemTotal or MemFree in place of
// MemAvailable would give a wrong number.
const std::string kMemInfo =
    "MemTotal:       25000000 kB\nMemFree:         1000000 kB\n"
    "MemAvailable:    2000000 kB\nBuffers:          100000 kB\n";
// The kB of meminfo are units of 1024 bytes, so this is 2048000000 bytes.
const double kMemAvailable = 2000000.0 * 1024;

// The room under a group is its limit less its use, with the inactive file cache added back. The
// result is the smallest room found on the way from the group up to the mount point, or
// MemAvailable if that is smaller.
TEST(MemoryAvailableBytes, TakesTheLeastOfMemAvailableAndTheRoomUnderEveryGroupLimit) {
    struct Case {
        const char* Name;
        std::map<std::string, std::string> Files;
        double Expected;
    };
    // The second case works out as 1000000000 - 400000000 + 100000000 = 700000000, below the
    // 2048000000 of MemAvailable. The v1 job's own limit is a huge number, so its hierarchical
    // limit counts: 800000000 - 250000000 + 50000000 = 600000000. A group using 5000 of 1000 bytes
    // has room 0, not -4000.
    const Case cases[] = {
        {"meminfo alone", {{"proc/meminfo", kMemInfo}, {"proc/self/cgroup", "0::/\n"}}, kMemAvailable},
        {"v2 limit less used, its inactive file cache counting as room",
         {{"proc/meminfo", kMemInfo},
          {"proc/self/cgroup", "0::/user.slice/app.scope\n"},
          {"cgroup/user.slice/app.scope/memory.max", "1000000000\n"},
          {"cgroup/user.slice/app.scope/memory.current", "400000000\n"},
          {"cgroup/user.slice/app.scope/memory.stat", "anon 300000000\ninactive_file 100000000\n"}},
         700000000},
        {"v2 group without limit under a parent with one",
         {{"proc/meminfo", kMemInfo},
          {"proc/self/cgroup", "0::/user.slice/app.scope\n"},
          {"cgroup/user.slice/app.scope/memory.max", "max\n"},
          {"cgroup/user.slice/app.scope/memory.current", "100\n"},
          {"cgroup/user.slice/memory.max", "600000000\n"},
          {"cgroup/user.slice/memory.current", "200000000\n"}},
         400000000},
        {"v2 limit above MemAvailable",
         {{"proc/meminfo", kMemInfo},
          {"proc/self/cgroup", "0::/a\n"},
          {"cgroup/a/memory.max", "900000000000\n"},
          {"cgroup/a/memory.current", "1000\n"}},
         kMemAvailable},
        {"v2 group used beyond its limit",
         {{"proc/meminfo", kMemInfo},
          {"proc/self/cgroup", "0::/a\n"},
          {"cgroup/a/memory.max", "1000\n"},
          {"cgroup/a/memory.current", "5000\n"}},
         0},
        {"v2 in the unified folder of a hybrid mount",
         {{"proc/meminfo", kMemInfo},
          {"proc/self/cgroup", "1:cpu:/\n0::/b\n"},
          {"cgroup/unified/b/memory.max", "300000000\n"},
          {"cgroup/unified/b/memory.current", "100000000\n"}},
         200000000},
        {"v1 memory controller with a hierarchical limit",
         {{"proc/meminfo", kMemInfo},
          {"proc/self/cgroup", "5:devices:/\n4:memory:/jobs/42\n0::/\n"},
          {"cgroup/memory/jobs/42/memory.limit_in_bytes", "9223372036854771712\n"},
          {"cgroup/memory/jobs/42/memory.usage_in_bytes", "250000000\n"},
          {"cgroup/memory/jobs/42/memory.stat",
           "cache 0\nhierarchical_memory_limit 800000000\ntotal_inactive_file 50000000\n"},
          {"cgroup/memory/memory.limit_in_bytes", "9223372036854771712\n"},
          {"cgroup/memory/memory.usage_in_bytes", "6000000000\n"}},
         600000000},
        {"v1 controller named with others",
         {{"proc/meminfo", kMemInfo},
          {"proc/self/cgroup", "3:cpu,memory:/j\n"},
          {"cgroup/memory/j/memory.limit_in_bytes", "100000000\n"},
          {"cgroup/memory/j/memory.usage_in_bytes", "40000000\n"}},
         60000000},
        {"a group folder the namespace does not show: the mount point's own limit",
         {{"proc/meminfo", kMemInfo},
          {"proc/self/cgroup", "0::/host/path/unseen\n"},
          {"cgroup/memory.max", "500000000\n"},
          {"cgroup/memory.current", "100000000\n"}},
         400000000},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so that no limit file of one case is still there for the
        // next.
        FakeSystem system;
        for (const auto& [path, text] : c.Files) system.Write(path, text);
        const std::optional<double> available = MemoryAvailableBytes(system.Folders);
        // An empty optional must not be dereferenced, so this ends the test at once, while a wrong
        // amount below lets the remaining cases run.
        ASSERT_TRUE(available.has_value()) << c.Name;
        EXPECT_DOUBLE_EQ(*available, c.Expected) << c.Name;
    }
}

TEST(MemoryAvailableBytes, FallsBackOnThePhysicalMemoryWhenTheSystemSaysNothing) {
    FakeSystem system;
    // There is no meminfo at all, and the group line has no colons to split it by, so neither
    // source gives a number.
    system.Write("proc/self/cgroup", "garbage without colons\n");
    const std::optional<double> available = MemoryAvailableBytes(system.Folders);
    ASSERT_TRUE(available.has_value());
    // The fake folders hold no total, so the expected value is that of the real machine.
    EXPECT_DOUBLE_EQ(*available, PhysicalMemoryBytes());
}

TEST(MemoryAvailableBytes, OnThisMachineIsNoMoreThanItsPhysicalMemory) {
    // Without an argument the real system files are read. Their values change from moment to
    // moment, so only bounds can be checked.
    const std::optional<double> available = MemoryAvailableBytes();
    ASSERT_TRUE(available.has_value());
    EXPECT_GT(*available, 0);
    EXPECT_LE(*available, PhysicalMemoryBytes());
}

}  // namespace
}  // namespace kestov::testing
