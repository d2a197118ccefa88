#pragma once

#include <functional>
#include <string>

#include "common/Channel.h"
#include "supervisor/Transcript.h"

namespace hostcheck {

// How the checking process ended.
struct Ending {
    enum Kind {
        reported,     // it sent its end record and exited 0: the transcript holds the verdict
        exited,       // it exited (status in code) before it had reported everything
        signalled,    // a signal (in code) ended it: a crash, abort() or a kill
        timedOut,     // it ran past the timeout and was killed
        interrupted,  // this program was interrupted (the signal in code) and killed it
        notStarted,   // no process could be made (why in message)
        badUsage,     // it found bad usage (what, in message)
    };
    Kind kind = notStarted;
    int code = 0;
    std::string message;
    int leftovers = 0;  // processes the host started that were still there when the checking process ended
};

// Runs checks in a process of its own, in its own process group, with nothing to read, its output and error
// streams captured, in folder (private to this run), and with the JVM's option variables unset; feeds what it
// sends and writes into the transcript as it comes, and ends it after timeoutSeconds. The checks get the
// channel to report on; the process ends as soon as they return.
Ending supervise(const std::function<void(const ChannelWriter&)>& checks, const std::string& folder,
                 double timeoutSeconds, Transcript& transcript);

// The JVM's option variables found in this program's environment, which the checking process ignores.
std::string jvmOptionVariables();

}  // namespace hostcheck
