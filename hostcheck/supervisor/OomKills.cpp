#include "supervisor/OomKills.h"

#include <fstream>
#include <string>

namespace hostcheck {

long oomKills() {
    std::ifstream membership("/proc/self/cgroup");
    std::string line;
    std::string group;
    while (std::getline(membership, line)) {
        if (line.rfind("0::", 0) == 0) {
            group = line.substr(3);
        }
    }
    if (group.empty()) {
        return -1;
    }
    std::ifstream events("/sys/fs/cgroup" + (group == "/" ? std::string() : group) + "/memory.events");
    std::string name;
    long count = 0;
    while (events >> name >> count) {
        if (name == "oom_kill") {
            return count;
        }
    }
    return -1;
}

}  // namespace hostcheck
