// The hostile host's keys of HostileLater.cpp (Hostile.h): an answer that changes after the check's own call,
// a kill that is no OOM killer's, and a folder left with no mode, to be given one back before it is emptied.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <string>

#include "Hostile.h"

namespace otherhost::hostile {
namespace {

// A folder in the working folder with a file in it, then with no mode left: not even its owner may list it.
void lockedFolder() {
    if (mkdir("locked", 0700) != 0) {
        return;
    }
    const int fd = open("locked/inside", O_WRONLY | O_CREAT | O_CLOEXEC, 0600);  // NOLINT(cppcoreguidelines-pro-type-vararg)
    if (fd >= 0) {
        close(fd);
    }
    chmod("locked", 0);
}

}  // namespace

std::optional<Answer> later(const std::string& name) {
    if (name == "held-later") {
        static std::atomic<int> calls{0};
        return calls.fetch_add(1) == 0 ? Answer::asKeyed : Answer::asSound;
    }
    if (name == "kill") {
        std::raise(SIGKILL);
    }
    if (name == "locked-folder") {
        static std::atomic<bool> locked{false};
        if (!locked.exchange(true)) {
            lockedFolder();
        }
        return Answer::asSound;
    }
    return std::nullopt;
}

}  // namespace otherhost::hostile
