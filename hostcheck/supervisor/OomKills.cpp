#include "supervisor/OomKills.h"

#include <fstream>
#include <string>

namespace hostcheck {
namespace {

// The "oom_kill N" line of a cgroup's memory.events (v2) or memory.oom_control (v1); -1 without one.
long oomKillsIn(const std::string& path) {
    std::ifstream events(path);
    std::string name;
    long count = 0;
    while (events >> name >> count) {
        if (name == "oom_kill") {
            return count;
        }
    }
    return -1;
}

}  // namespace

long oomKills() {
    std::ifstream membership("/proc/self/cgroup");
    std::string line;
    while (std::getline(membership, line)) {
        // "0::/PATH" of cgroup v2, "N:memory:/PATH" of v1's memory controller.
        std::string file;
        if (line.rfind("0::", 0) == 0) {
            file = "/sys/fs/cgroup" + line.substr(3) + "/memory.events";
        } else if (const std::size_t at = line.find(":memory:"); at != std::string::npos) {
            file = "/sys/fs/cgroup/memory" + line.substr(at + 8) + "/memory.oom_control";
        }
        if (const long count = file.empty() ? -1 : oomKillsIn(file); count >= 0) {
            return count;
        }
    }
    return -1;
}

}  // namespace hostcheck
