/*
 * Turns the way the checking process ended into the transcript line for the JVM's end.
 * reportJvmEnd first drops the endings that say nothing about DestroyJavaVM, then uses the stage
 * reached to tell a fault inside that call from one in the exit after it. It needs the Ending that
 * supervise returns, and the private folder still in place, as howItEnded looks for a crash log
 * there.
 */
#include "supervisor/JvmEnd.h"

#include <csignal>
#include <cstring>
#include <sstream>

#include "supervisor/CrashLog.h"

namespace hostcheck {
namespace {

// How the process ended at its end, in words: "crashed: SIGSEGV in libx.so, function f" or "was ended by SIGABRT".
std::string howItEnded(const Ending& ending, const PrivateFolder& folder) {
    // The crash log comes before the signal, since a JVM that crashes writes its log and then
    // aborts: the signal alone would read SIGABRT where the log names the real cause.
    if (const std::string crash = crashPlace(folder.crash); !crash.empty()) {
        return "the JVM crashed: " + crash + " (its error log, which holds the process's memory, is not kept)";
    }
    if (ending.kind == Ending::signalled) {
        return "the process was ended by " + signalName(ending.code);
    }
    // Status 0 is wrong only where it came before DestroyJavaVM returned, which the caller's words say.
    return "the process ended with exit status " + std::to_string(ending.code) + (ending.code == 0 ? "" : ", not 0");
}

}  // namespace

std::string seconds(double value) {
    std::ostringstream text;
    // Default stream formatting drops trailing zeros: 2.5 gives "2.5" and 10.0 gives "10", where
    // std::to_string would give "2.500000".
    text << value;
    return text.str();
}

std::string signalName(int signal) {
    // A GNU extension that gives the name without its prefix, "SEGV" for SIGSEGV, and null for a
    // number it has no name for.
    const char* const name = sigabbrev_np(signal);
    return name == nullptr ? "signal " + std::to_string(signal) : std::string("SIG") + name;
}

bool reportJvmEnd(Transcript& transcript, const Ending& ending, const PrivateFolder& folder) {
    if (ending.stage == Ending::checking || ending.kind == Ending::interrupted || ending.kind == Ending::cutOff ||
        ending.kind == Ending::notStarted || ending.kind == Ending::badUsage) {
        return false;
    }
    const bool destroying = ending.stage == Ending::destroying;
    // supervise leaves endSeconds at 0 when the whole run's deadline passed, and sets it when only
    // the shorter bound on the JVM's end did.
    const std::string within = ending.endSeconds > 0 ? "within " + seconds(ending.endSeconds) + " seconds"
                                                      : "before the --timeout ran out";
    // supervise began this check when the ending record arrived, so each case writes its one
    // result.
    switch (ending.kind) {
        case Ending::reported:
            transcript.passed(kJvmEndCheck, "DestroyJavaVM returned, and the process exited with status 0");
            break;
        case Ending::timedOut:
            if (!destroying) {
                transcript.failed(kJvmEndCheck, "DestroyJavaVM returned, but the process did not exit " + within +
                                                    ": an atexit handler or a library's destructor (the host's, most "
                                                    "likely) does not return, and the broker's process would not end");
            } else if (!ending.waitingFor.empty()) {
                transcript.failed(kJvmEndCheck,
                                  "DestroyJavaVM did not return " + within + ": it waits for the non-daemon thread " +
                                      transcript.masked(ending.waitingFor) +
                                      " (one the host attached to the JVM and never detached, most likely), as the "
                                      "broker's JVM would, for ever");
            } else {
                transcript.failed(kJvmEndCheck, "DestroyJavaVM did not return " + within +
                                                    ", with no non-daemon thread left: a shutdown hook or a thread of "
                                                    "the host's keeps the JVM from ending, as it would the broker's");
            }
            break;
        default:
            // Signalled and exited processes come here. An exit with status 0 does too while
            // destroying, as when a shutdown hook ends the process itself.
            transcript.failed(kJvmEndCheck,
                              howItEnded(ending, folder) +
                                  (destroying ? ", during DestroyJavaVM (a shutdown hook, or a thread of the host's)"
                                              : ", after DestroyJavaVM returned (an atexit handler or a library's "
                                                "destructor: the host's, most likely)") +
                                  ": the broker's process would end so at every exit");
            break;
    }
    return true;
}

}  // namespace hostcheck
