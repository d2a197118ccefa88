#include "supervisor/Isolation.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/ResourceLimits.h"
#include "supervisor/Descriptors.h"
#include "supervisor/IpcObjects.h"

namespace hostcheck {
namespace {

// User, PID, mount and IPC: the SysV objects and POSIX message queues the host makes end with the namespace,
// and are listed before it ends.
constexpr int kNamespaces = CLONE_NEWUSER | CLONE_NEWPID | CLONE_NEWNS | CLONE_NEWIPC;

bool writeFile(const std::string& path, const std::string& text) {
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);  // NOLINT(cppcoreguidelines-pro-type-vararg)
    if (fd < 0) {
        return false;
    }
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    return written;
}

// The same ids inside as outside, so that the checked process reads and writes the files it would: root
// maps every id, another user only its own (all the kernel lets it).
std::string mapIds(pid_t pid) {
    const std::string proc = "/proc/" + std::to_string(pid) + "/";
    const bool root = geteuid() == 0;
    const std::string users = root ? "0 0 4294967295\n" : std::to_string(geteuid()) + " " + std::to_string(geteuid()) + " 1\n";
    const std::string groups = root ? "0 0 4294967295\n" : std::to_string(getegid()) + " " + std::to_string(getegid()) + " 1\n";
    if (!writeFile(proc + "uid_map", users) || (!root && !writeFile(proc + "setgroups", "deny")) ||
        !writeFile(proc + "gid_map", groups)) {
        return std::string("its user and group ids could not be mapped: ") + std::strerror(errno);
    }
    return "";
}

// In the checking process of its own namespaces: no capability left, in the namespace or gained by exec, so
// that it can neither trace nor open the first process, nor undo the mounts made for it.
void dropCapabilities() {
    for (int capability = 0; prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) == 0 || errno != EINVAL; ++capability) {  // NOLINT(cppcoreguidelines-pro-type-vararg)
    }
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    std::array<__user_cap_data_struct, 2> none{};
    syscall(SYS_capset, &header, none.data());  // NOLINT(cppcoreguidelines-pro-type-vararg)
}

// Covers a shared folder with the private folder's own, the entries of it that the checks need kept
// visible through it; what could not be done, or empty. Nothing to cover where the folder is missing.
std::string cover(const Covered& covered, const std::vector<std::string>& needed) {
    const int old = open(covered.shared.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);  // NOLINT(cppcoreguidelines-pro-type-vararg)
    if (old < 0) {
        return "";
    }
    // Found before the cover, which would hide where a link into the folder leads.
    const std::set<std::string> kept = keptVisible(covered.shared, needed);
    std::string refused;
    if (mount(covered.own.c_str(), covered.shared.c_str(), nullptr, MS_BIND, nullptr) != 0) {
        refused = covered.shared + " could not be covered by a folder of its own (" + std::strerror(errno) + ")";
    }
    for (const std::string& name : refused.empty() ? kept : std::set<std::string>{}) {
        const std::string target = covered.shared + "/" + name;
        struct stat status {};
        const bool folder = fstatat(old, name.c_str(), &status, 0) == 0 && S_ISDIR(status.st_mode);
        const int file = folder ? -1 : open(target.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);  // NOLINT(cppcoreguidelines-pro-type-vararg)
        const bool placed = folder ? mkdir(target.c_str(), S_IRWXU) == 0 : file >= 0;
        if (file >= 0) {
            close(file);
        }
        const std::string source = "/proc/self/fd/" + std::to_string(old) + "/" + name;
        if (!placed || mount(source.c_str(), target.c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0) {
            refused += (refused.empty() ? "" : "; ") + target + " could not be kept visible (" + std::strerror(errno) + ")";
        }
    }
    close(old);
    return refused;
}

// The first process of the namespaces, once its ids are mapped: what the checking process may reach is
// made its own (a /proc of the PID namespace, a /dev/pts with no terminal of the operator's, the folders every
// process may write to), each step's result checked, then it runs the checks in a child, reaps whatever ends
// meanwhile, and tells the supervisor how that child ended, what it left running and which steps the kernel
// refused.
[[noreturn]] void firstProcess(const std::function<void()>& run, std::initializer_list<int> keepFromChecks,
                               const PrivateFolder& folder, int ready, int tell) {
    char go = 0;
    if (read(ready, &go, 1) != 1) {
        _exit(127);
    }
    close(ready);
    std::vector<int> kept(keepFromChecks);
    kept.push_back(tell);
    closeAllBut(kept);
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // NOLINT(cppcoreguidelines-pro-type-vararg): never outlive the supervisor
    setsid();
    const int nothing = open("/dev/null", O_RDWR);  // NOLINT(cppcoreguidelines-pro-type-vararg)
    for (int fd = 0; fd <= 2; ++fd) {
        dup2(nothing, fd);
    }
    std::string weaker;
    const auto step = [&weaker](bool made, const char* what) {
        if (!made) {
            weaker += (weaker.empty() ? "" : "; ") + std::string(what) + " (" + std::strerror(errno) + ")";
        }
    };
    step(mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0, "its mounts could not be made its own");
    const bool ownProc = mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) == 0;
    step(ownProc, "no /proc of its own could be mounted: it sees every process of the machine, and the processes "
                  "it leaves are ended but not counted");
    step(mount(folder.crash.c_str(), folder.crash.c_str(), nullptr, MS_BIND, nullptr) == 0,
         "its crash folder could not be pinned");
    step(mount("devpts", "/dev/pts", "devpts", MS_NOSUID | MS_NOEXEC, "newinstance,mode=620,ptmxmode=0666") == 0,
         "no /dev/pts of its own could be mounted: it may reach the operator's terminal");
    // The message queues of its IPC namespace, listed as it ends; a mount point the checks cannot remove.
    const bool ownQueues = mount("mqueue", folder.queues.c_str(), "mqueue", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) == 0;
    for (const Covered& covered : folder.covered) {
        const std::string refused = cover(covered, folder.needed);
        weaker += (weaker.empty() || refused.empty() ? "" : "; ") + refused;
    }
    prctl(PR_SET_DUMPABLE, 0);  // NOLINT(cppcoreguidelines-pro-type-vararg)
    // The checks run as this process's user, who may change its limits (prlimit): with no descriptors left it
    // could open nothing, and count and list nothing of what they left.
    const std::map<std::string, std::string> limits = resourceLimits();
    const pid_t checks = fork();
    if (checks == 0) {
        close(tell);
        dropCapabilities();
        run();
        _exit(0);
    }
    for (const int fd : keepFromChecks) {
        close(fd);
    }
    Outcome outcome;
    outcome.status = W_EXITCODE(127, 0);
    outcome.pid = checks;
    for (;;) {
        int status = 0;
        const pid_t ended = waitpid(-1, &status, 0);
        if (ended == checks) {
            outcome.status = status;
            break;
        }
        if (ended < 0 && errno != EINTR) {
            break;
        }
    }
    std::string uncounted = changedLimits(limits, resourceLimits());
    if (!uncounted.empty()) {
        uncounted = "the checked process changed the resource limits of the process that counts them: " + uncounted;
    }
    if (ownProc) {
        std::string unread;
        outcome.leftovers = reapLeftovers(&unread);
        uncounted += (uncounted.empty() || unread.empty() ? "" : "; ") + unread;
    } else {
        // The machine's /proc names no process of this namespace: every one of them is ended, uncounted.
        kill(-1, SIGKILL);
        while (waitpid(-1, nullptr, 0) > 0 || errno == EINTR) {
        }
    }
    weaker.copy(outcome.weaker, sizeof outcome.weaker - 1);
    // Every process of the namespace has ended: what the IPC namespace holds now is what they left.
    IpcObjects ipc = ipcObjects(ownQueues ? folder.queues : "");
    if (ipc.left.size() >= sizeof outcome.ipcLeft) {
        ipc.left.resize(ipc.left.rfind('\n', sizeof outcome.ipcLeft - 64) + 1);
        ipc.left += "and more\tobjects, not named here\n";
    }
    outcome.ipcListed = true;
    ipc.left.copy(outcome.ipcLeft, sizeof outcome.ipcLeft - 1);
    ipc.unmeasured.copy(outcome.ipcUnmeasured, sizeof outcome.ipcUnmeasured - 1);
    uncounted.copy(outcome.uncounted, sizeof outcome.uncounted - 1);
    if (write(tell, &outcome, sizeof outcome) != static_cast<ssize_t>(sizeof outcome)) {
        _exit(127);  // the supervisor reads no outcome: it judges by this status
    }
    _exit(0);
}

// 'R', 'S', 'Z'...: the state /proc gives a thread (a stat file's), or 0 where it has none.
char stateIn(const std::string& stat) {
    std::ifstream in(stat);
    std::string line;
    std::getline(in, line);
    const std::size_t close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() ? '\0' : line[close + 2];
}

// Whether any thread of the process is more than a zombie: a process whose first thread has ended while
// another runs is live, though its own state says 'Z'.
bool running(pid_t pid) {
    const std::string process = "/proc/" + std::to_string(pid);
    DIR* const tasks = opendir((process + "/task").c_str());
    if (tasks == nullptr) {
        return stateIn(process + "/stat") != 'Z';
    }
    bool any = false;
    while (const dirent* const task = readdir(tasks)) {
        const std::string name = task->d_name;
        std::string stat = process;
        stat.append("/task/").append(name).append("/stat");
        const char state = name == "." || name == ".." ? 'Z' : stateIn(stat);
        any = any || (state != 'Z' && state != '\0');
    }
    closedir(tasks);
    return any;
}

}  // namespace

int reapLeftovers(std::string* unread) {
    std::set<pid_t> live;
    for (;;) {
        int status = 0;
        pid_t pid = 0;
        while ((pid = waitpid(-1, &status, WNOHANG)) > 0) {
        }
        if (pid < 0 && errno != EINTR) {
            return static_cast<int>(live.size());  // none left
        }
        std::ifstream children("/proc/thread-self/children");
        if (!children) {
            if (unread != nullptr) {
                *unread = std::string("/proc/thread-self/children could not be read (") + std::strerror(errno) + ")";
            }
            return static_cast<int>(live.size());  // what it cannot see it cannot kill
        }
        while (children >> pid) {
            if (running(pid)) {
                live.insert(pid);
            }
            kill(pid, SIGKILL);
        }
        usleep(1000);
    }
}

Isolation::Isolation(const std::function<void()>& run, std::initializer_list<int> keepFromChecks,
                     const PrivateFolder& folder) {
    std::array<int, 2> ready{-1, -1};
    std::array<int, 2> told{-1, -1};
    if (pipe2(ready.data(), O_CLOEXEC) != 0 || pipe2(told.data(), O_CLOEXEC) != 0) {
        refused_ = std::string("no pipe for its namespaces: ") + std::strerror(errno);
    } else {
        // A fork into new namespaces: the child is the first process of its PID namespace.
        const long cloned = syscall(SYS_clone, kNamespaces | SIGCHLD, nullptr, nullptr, nullptr, nullptr);  // NOLINT(cppcoreguidelines-pro-type-vararg)
        if (cloned == 0) {
            close(ready[1]);
            close(told[0]);
            firstProcess(run, keepFromChecks, folder, ready[0], told[1]);
        }
        if (cloned < 0) {
            refused_ = std::string("the kernel refuses it namespaces of its own (") + std::strerror(errno) + ")";
        } else {
            pid_ = static_cast<pid_t>(cloned);
            refused_ = mapIds(pid_);
            if (refused_.empty() && write(ready[1], "1", 1) == 1) {
                isolated_ = true;
                told_ = told[0];
                told[0] = -1;
            } else {
                ::kill(pid_, SIGKILL);
                waitpid(pid_, nullptr, 0);
                pid_ = -1;
            }
        }
    }
    for (const int fd : {ready[0], ready[1], told[0], told[1]}) {
        if (fd >= 0) {
            close(fd);
        }
    }
    if (isolated_) {
        return;
    }
    // As it was: a child of this process, whose orphans come back to it.
    prctl(PR_SET_CHILD_SUBREAPER, 1);  // NOLINT(cppcoreguidelines-pro-type-vararg)
    pid_ = fork();
    if (pid_ == 0) {
        setsid();
        prctl(PR_SET_PDEATHSIG, SIGKILL);  // NOLINT(cppcoreguidelines-pro-type-vararg)
        run();
        _exit(0);
    }
}

Isolation::~Isolation() {
    if (started() && !ended_) {
        kill();
    }
    if (told_ >= 0) {
        close(told_);
    }
}

bool Isolation::ended() {
    if (ended_ || !started()) {
        return true;
    }
    int status = 0;
    pid_t pid = 0;
    // Reaps, as it waits, what the host started and has ended (a child of this process once orphaned).
    while ((pid = waitpid(isolated_ ? pid_ : -1, &status, WNOHANG)) > 0) {
        if (pid != pid_) {
            continue;
        }
        ended_ = true;
        outcome_.status = status;
        if (isolated_ && read(told_, &outcome_, sizeof outcome_) != static_cast<ssize_t>(sizeof outcome_)) {
            outcome_ = Outcome{status, 0, -1, {}};
        } else if (!isolated_) {
            outcome_.pid = pid_;
            outcome_.leftovers = reapLeftovers();
        }
        return true;
    }
    return false;
}

void Isolation::kill() {
    if (!started() || ended_) {
        return;
    }
    // The first process's end ends every process of its PID namespace.
    if (!isolated_) {
        ::kill(-pid_, SIGKILL);
    }
    ::kill(pid_, SIGKILL);
    waitpid(pid_, &outcome_.status, 0);
    ended_ = true;
    if (!isolated_) {
        reapLeftovers();
    }
}

}  // namespace hostcheck
