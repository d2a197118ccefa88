/*
 * Turns the way the checking process ended into at most one failed check, from the most telling
 * evidence to the least. What reportJvmEnd recognises comes first, then a crash log, then the
 * JVM's abort without a log, and last the bare kind of ending. The order matters, because a
 * crashed JVM also ends with a status or signal that the later cases would report as an ordinary
 * exit or kill.
 */
#include "supervisor/EndingReport.h"

#include <csignal>
#include <string>

#include "supervisor/CrashLog.h"
#include "supervisor/JvmEnd.h"

namespace hostcheck {
namespace {

// What an exit status of 128 and a signal's number says: the JVM's own end on a signal it handles (its
// shutdown hooks run, then it exits so).
std::string jvmsOwnEnd(int code) {
    // A status of 143 is 128 + 15 and so names SIGTERM; a status that matches none of the three
    // adds nothing to the sentence.
    for (const int signal : {SIGHUP, SIGINT, SIGTERM}) {
        if (code == 128 + signal) {
            return " (the JVM's end on " + signalName(signal) + ", which it handles)";
        }
    }
    return "";
}

}  // namespace

void reportEnding(Transcript& transcript, const Ending& ending, const PrivateFolder& folder, double timeout) {
    if (reportJvmEnd(transcript, ending, folder)) {
        return;
    }
    const std::string check = "the checks run to their end";
    const std::string during = " during " + transcript.current();
    // The log is looked for only when the process ended by itself or by a signal; a timeout or an
    // interruption is reported as such, even if a log is there.
    const std::string crash =
        ending.kind == Ending::exited || ending.kind == Ending::signalled ? crashPlace(folder.crash) : "";
    if (!crash.empty()) {
        // The JVM's error handler ends the process after its log, with a status or a signal of its own.
        transcript.failed(check, "the JVM crashed: " + transcript.masked(crash) + "," + during +
                                     " (its error log, which holds the process's memory, is not kept)");
        return;
    }
    if (ending.kind == Ending::exited && ending.jvmAborted) {
        transcript.failed(check, "the JVM crashed" + during +
                                     ", and wrote no error log where it could be read (the host, most likely, made "
                                     "its folders unwritable)");
        return;
    }
    // For an exit or a cut-off report the code is an exit status, for a signal or an interruption
    // it is the signal's number.
    switch (ending.kind) {
        case Ending::reported:
        case Ending::badUsage:
            return;
        case Ending::exited:
            transcript.failed(check, "the process ended with exit status " + std::to_string(ending.code) +
                                         jvmsOwnEnd(ending.code) + during +
                                         ", before the checks had ended: something in it (the host, most likely) "
                                         "ended the process, as it would end the broker's");
            return;
        case Ending::cutOff:
            transcript.failed(check, "the checking process's report was cut off" + during +
                                         ": its records' pipe was closed, replaced or written over (the host, most "
                                         "likely, closed or wrote to a descriptor it did not open), and the process "
                                         "then ended with exit status " +
                                         std::to_string(ending.code));
            return;
        case Ending::signalled:
            // Both conditions are needed: a SIGKILL without the OOM mark may have come from
            // anyone, and falls through to the plain wording at the end.
            if (ending.code == SIGKILL && ending.outOfMemory) {
                transcript.failed(check, "the process was ended by SIGKILL" + during +
                                             ": the kernel's OOM killer ended it, as memory ran out (its cgroup's "
                                             "memory.events counts an oom_kill)");
            } else if (ending.code == SIGSEGV || ending.code == SIGBUS || ending.code == SIGILL ||
                       ending.code == SIGFPE) {
                // Reached only when crashPlace gave nothing, hence the words about the missing
                // log.
                transcript.failed(check, "the process crashed: " + signalName(ending.code) + during +
                                             ", with no crash log of the JVM's (the JVM's own handler did not run)");
            } else {
                transcript.failed(check, "the process was ended by " + signalName(ending.code) + during +
                                             (ending.code == SIGABRT ? " (abort() was called)" : ""));
            }
            return;
        case Ending::timedOut:
            transcript.failed(
                check,
                "the checks did not end within " + seconds(timeout) + " seconds and were stopped" + during +
                    ": what did not return there (a host lookup, most likely) would stall the broker's node; give "
                    "--timeout for a slower host");
            return;
        case Ending::interrupted:
            transcript.failed(check, "interrupted by " + signalName(ending.code) + during);
            return;
        case Ending::notStarted:
            // No "during" here, as no check had begun; the reason is the ending's own message.
            transcript.failed(check, "the checks could not be started: " + ending.message);
            return;
    }
}

}  // namespace hostcheck
