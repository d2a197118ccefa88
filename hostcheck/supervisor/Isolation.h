#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

#include "supervisor/PrivateFolder.h"

namespace hostcheck {

// How the process that runs the checks ended, and what it left running.
struct Outcome {
    int status = 0;     // as waitpid gives it
    int leftovers = 0;  // processes it started that were still running when it ended (killed since)
    pid_t pid = -1;     // its pid as it saw it (its JVM's files are named by it); -1 when not known
    char weaker[1024] = {};  // the steps of its isolation that the kernel refused, "; "-separated; empty for none
    bool ipcListed = false;  // whether its IPC namespace was its own, and listed as it ended
    char ipcLeft[8192] = {};       // what that namespace held then (IpcObjects::left)
    char ipcUnmeasured[1024] = {};  // what of it could not be read (IpcObjects::unmeasured)
    char uncounted[1024] = {};  // why the processes it left could not be counted; empty when they were
};

// The checking process, started apart from the supervisor where the kernel allows: in user, PID and mount
// namespaces of its own, under a first process of that PID namespace (which the processes in it can neither
// signal nor stop, and which reaps, counts and kills what they leave, then lists what is left in their IPC
// namespace), with a /proc and a /dev/pts of its own, the folders every process may write to covered by the
// private folder's and no capabilities. Where the kernel refuses, a plain child of the supervisor, as refused says.
class Isolation {
public:
    // Starts run in the checking process. The first process closes the descriptors in keepFromChecks (the
    // checks' writing ends, which the supervisor reads to their end), keeps the private folder's crash folder
    // pinned where it is (a mount point of its own, which the checking process cannot remove) and covers the
    // folders it covers.
    Isolation(const std::function<void()>& run, std::initializer_list<int> keepFromChecks, const PrivateFolder& folder);
    Isolation(const Isolation&) = delete;
    Isolation& operator=(const Isolation&) = delete;
    ~Isolation();

    bool started() const { return pid_ > 0; }
    // Whether it runs in namespaces of its own.
    bool isolated() const { return isolated_; }
    // Why the checking process shares this process's namespaces; empty when it has its own.
    const std::string& refused() const { return refused_; }
    // Whether it has ended, without waiting: its outcome is then known. Reaps what is left in the meantime.
    bool ended();
    // Ends it and everything it started, now.
    void kill();
    const Outcome& outcome() const { return outcome_; }

private:
    pid_t pid_ = -1;      // the first process of the namespaces, or the checking process itself
    int told_ = -1;       // where the first process tells the checking process's outcome
    bool isolated_ = false;
    bool ended_ = false;
    std::string refused_;
    Outcome outcome_;
};

// Every process that is this one's child now or becomes one: the live ones counted, each killed, and all
// reaped, until none is left; how many were live. Where its children could not be listed, unread (if given)
// says why.
int reapLeftovers(std::string* unread = nullptr);

}  // namespace hostcheck
