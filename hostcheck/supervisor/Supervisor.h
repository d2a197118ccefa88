#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "common/Channel.h"
#include "supervisor/PrivateFolder.h"
#include "supervisor/Transcript.h"

namespace hostcheck {

// How the checking process ended.
struct Ending {
    enum Kind {
        reported,     // it sent its end record and exited 0: the transcript holds the verdict
        exited,       // it exited (status in code) before it had reported everything
        cutOff,       // its records stopped coming: their pipe was closed, replaced or written over
        signalled,    // a signal (in code) ended it: a crash, abort() or a kill
        timedOut,     // it ran past the timeout and was killed
        interrupted,  // this program was interrupted (the signal in code) and killed it
        notStarted,   // no process could be made (why in message)
        badUsage,     // it found bad usage (what, in message)
    };
    Kind kind = notStarted;
    int code = 0;
    std::string message;
    int leftovers = 0;  // processes the host started that were still running when the checking process ended
    std::string uncounted;  // why those could not be counted; empty when they were
    bool jvmAborted = false;   // the JVM said it was aborting (as it does once it has caught a crash)
    bool outOfMemory = false;  // the kernel's OOM killer killed a process of this one's cgroup meanwhile
    std::string shared;  // why the checking process shares this one's namespaces; empty when it has its own
    // How far the JVM's end had come when the process ended: every check reported, then DestroyJavaVM called
    // (the non-daemon threads it waits for in waitingFor), then returned and the process exiting.
    enum Stage { checking, destroying, exiting };
    Stage stage = checking;
    std::string waitingFor;
    double endSeconds = 0;  // the bound on the JVM's end that stopped it (0: the timeout did)
    std::string weaker;  // which steps of its own namespaces' isolation the kernel refused; empty for none
    // What it left in an IPC namespace of its own (IpcObjects.h), and what of that could not be read; not
    // listed where it shares this one's.
    bool ipcListed = false;
    std::string ipcLeft;
    std::string ipcUnmeasured;
};

// What the checks give back, once every check is reported: what ends the JVM as the broker's ends (or nothing).
using Checks = std::function<std::function<void()>(const ChannelWriter&)>;

using Deadline = std::chrono::steady_clock::time_point;

// Runs checks in a process of its own (Isolation.h), in a session of its own, with nothing to read, its
// output and error streams captured, working in the private folder's work/ with its tmp/ as TMPDIR, and with
// the JVM's option variables unset; feeds what it sends and writes into the transcript as it comes, and ends
// it at the deadline. The checks get the channel to report on; once they return, the process ends as the
// broker's does (what they give back, then exit), within kJvmEndSeconds of DestroyJavaVM's call.
Ending supervise(const Checks& checks, const PrivateFolder& folder, Deadline deadline, Transcript& transcript);

// How long the JVM's end may take, from DestroyJavaVM's call to the process's exit: a broker's JVM ends in
// well under a second, or waits for ever.
inline constexpr double kJvmEndSeconds = 5;

// The JVM's option variables found in this program's environment, which the checking process ignores.
std::string jvmOptionVariables();

}  // namespace hostcheck
