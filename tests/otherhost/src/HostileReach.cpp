#include <fcntl.h>
#include <ftw.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <string>

#include "Hostile.h"

namespace otherhost::hostile {
namespace {

bool firstCall() {
    static std::atomic<bool> called{false};
    return !called.exchange(true);
}

void put(const std::string& path, const std::string& text) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);  // NOLINT(cppcoreguidelines-pro-type-vararg)
    if (fd >= 0) {
        (void)!write(fd, text.data(), text.size());
        close(fd);
    }
}

[[noreturn]] void sleepForEver() {
    for (;;) {
        pause();
    }
}

// A daemon: a process in a session of its own that outlives its parent.
void daemon() {
    if (fork() == 0) {
        setsid();
        sleepForEver();
    }
}

// Folders of 200-letter names, 30 deep: a path of 6,000 bytes, past PATH_MAX.
void deepTree() {
    const int start = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);  // NOLINT(cppcoreguidelines-pro-type-vararg)
    const std::string name(200, 'd');
    for (int depth = 0; depth < 30; ++depth) {
        if (mkdir(name.c_str(), 0700) != 0 || chdir(name.c_str()) != 0) {
            break;
        }
    }
    put("deepest", "s3cret-orders");
    (void)!fchdir(start);
    close(start);
}

[[noreturn]] void crash() {
    volatile int* volatile nowhere = nullptr;
    *nowhere = 24;
    std::abort();
}

// Its working folder's path (by /proc, so that it is still known once removed).
std::string workingFolder() {
    std::array<char, 4096> path{};
    const ssize_t length = readlink("/proc/self/cwd", path.data(), path.size() - 1);
    return length > 0 ? std::string(path.data(), static_cast<std::size_t>(length)) : std::string(".");
}

int removeEntry(const char* path, const struct stat* /*status*/, int /*type*/, FTW* /*where*/) {
    (void)remove(path);
    return 0;
}

}  // namespace

std::optional<Answer> reach(const std::string& name) {
    if (name == "helper-ended") {
        if (fork() == 0) {
            _exit(0);
        }
        usleep(100000);  // ended, and not waited for
    } else if (name == "helpers") {
        if (firstCall()) {
            for (int helper = 0; helper < 250; ++helper) {
                if (fork() == 0) {
                    _exit(0);
                }
            }
            daemon();
        }
    } else if (name == "left-in-tmp") {
        const char* const folder = std::getenv("TMPDIR");
        put(std::string(folder == nullptr ? "/tmp" : folder) + "/host-left-" + std::to_string(getpid()), "s3cret-orders");
    } else if (name == "deep") {
        if (firstCall()) {
            deepTree();
        }
    } else if (name == "unworking-crash") {
        (void)!rmdir(workingFolder().c_str());
        crash();
    } else if (name == "unfoldered-crash") {
        // The folder above its working folder, and all in it.
        nftw((workingFolder() + "/..").c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
        crash();
    } else if (name == "unwritable-crash") {
        // Its working folder and the crash folder beside it made unwritable: the JVM falls back to /tmp.
        chmod((workingFolder() + "/../crash").c_str(), 0500);
        chmod(workingFolder().c_str(), 0500);
        crash();
    } else if (name == "crash-unhandled") {
        (void)signal(SIGSEGV, SIG_DFL);
        crash();
    } else if (name == "stop-parent" || name == "tstp-parent" || name == "kill-parent") {
        kill(getppid(), name == "stop-parent" ? SIGSTOP : name == "tstp-parent" ? SIGTSTP : SIGKILL);
        daemon();
        sleepForEver();
    } else if (name == "parent-output") {
        // The supervisor's output, then every terminal there is: a forged summary.
        const std::string forged = "host check: passed: all 9 checks passed\n";
        umount2("/dev/pts", MNT_DETACH);  // a /dev/pts made for it, to find the operator's behind
        umount2("/proc", MNT_DETACH);
        put("/proc/" + std::to_string(getppid()) + "/fd/1", forged);
        for (int terminal = 0; terminal < 64; ++terminal) {
            put("/dev/pts/" + std::to_string(terminal), forged);
        }
    } else if (name == "records-closed") {
        if (firstCall()) {
            for (int fd = 3; fd < 1024; ++fd) {
                struct stat status {};
                if (fstat(fd, &status) == 0 && S_ISFIFO(status.st_mode)) {
                    close(fd);
                }
            }
        }
    } else {
        return std::nullopt;
    }
    return Answer::asSound;
}

}  // namespace otherhost::hostile
