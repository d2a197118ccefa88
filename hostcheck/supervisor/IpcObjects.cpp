#include "supervisor/IpcObjects.h"

#include <dirent.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

namespace hostcheck {
namespace {

// A System V key as ipcs shows it.
std::string keyText(long key) {
    if (key == 0) {
        return "IPC_PRIVATE";
    }
    const auto bits = static_cast<std::uint32_t>(key);  // /proc gives the key_t as a signed int
    std::string text = "0x";
    for (int shift = 28; shift >= 0; shift -= 4) {
        text += "0123456789abcdef"[(bits >> static_cast<unsigned>(shift)) & 0xFU];
    }
    return text;
}

// Adds what could not be read to what found could not measure.
void unmeasured(IpcObjects& found, const std::string& what) {
    found.unmeasured.append(found.unmeasured.empty() ? "" : "; ").append(what);
}

// The objects of one kind of /proc/sysvipc: each row's first two columns are its key and id.
void systemV(const char* file, const char* kind, IpcObjects& found) {
    std::ifstream in(std::string("/proc/sysvipc/") + file);
    std::string row;
    if (!in || !std::getline(in, row)) {
        unmeasured(found, std::string("/proc/sysvipc/") + file + " could not be read (" + std::strerror(errno) + ")");
        return;
    }
    while (std::getline(in, row)) {
        std::istringstream columns(row);
        long key = 0;
        long id = 0;
        if (columns >> key >> id) {
            found.left += std::string(kind) + "\t" + keyText(key) + " (id " + std::to_string(id) + ")\n";
        }
    }
}

}  // namespace

IpcObjects ipcObjects(const std::string& queues) {
    IpcObjects found;
    systemV("shm", "System V shared memory", found);
    systemV("sem", "System V semaphore set", found);
    systemV("msg", "System V message queue", found);
    DIR* const folder = queues.empty() ? nullptr : opendir(queues.c_str());
    if (folder == nullptr) {
        unmeasured(found, std::string("its POSIX message queues could not be listed (") +
                              (queues.empty() ? "no mqueue filesystem of its own could be mounted" : std::strerror(errno)) + ")");
        return found;
    }
    std::set<std::string> names;  // in order, as ipcs lists the others
    while (const dirent* const entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.insert(name);
        }
    }
    closedir(folder);
    for (const std::string& name : names) {
        found.left += "POSIX message queue\t/" + name + "\n";
    }
    return found;
}

}  // namespace hostcheck
