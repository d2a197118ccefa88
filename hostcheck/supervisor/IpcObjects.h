#pragma once

#include <algorithm>
#include <string>

namespace hostcheck {

// What an IPC namespace holds, read from inside it once its processes have ended: its System V shared
// memory, semaphore sets and message queues (from /proc/sysvipc) and its POSIX message queues (from an mqueue
// filesystem of that namespace mounted at queues, empty where none could be).
struct IpcObjects {
    std::string left;        // one line an object: its kind, a tab, its key and id or the queue's name
    std::string unmeasured;  // what could not be read, and why; empty when everything could
};

IpcObjects ipcObjects(const std::string& queues);

// The lines of IpcObjects::left as the report names them, each name passed through mask (a queue's name may
// hold a secret), ", "-separated.
template <typename Mask>
std::string ipcNames(const std::string& left, const Mask& mask) {
    std::string names;
    for (std::size_t start = 0; start < left.size();) {
        const std::size_t end = std::min(left.find('\n', start), left.size());
        const std::string line = left.substr(start, end - start);
        const std::size_t tab = line.find('\t');
        if (tab != std::string::npos) {
            names += (names.empty() ? "" : ", ") + line.substr(0, tab) + " " + mask(line.substr(tab + 1));
        }
        start = end + 1;
    }
    return names;
}

}  // namespace hostcheck
