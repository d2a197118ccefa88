#pragma once

#include <string>

#include "supervisor/PrivateFolder.h"
#include "supervisor/Supervisor.h"
#include "supervisor/Transcript.h"

namespace hostcheck {

// The check of the JVM's end, whose line the supervisor writes, as only it sees the process end.
inline constexpr const char* kJvmEndCheck =
    "the JVM ends as the broker's does: DestroyJavaVM, with its shutdown hooks, then exit, with its atexit handlers";

// Its line, for a process that ended once DestroyJavaVM was called; false, writing nothing, for one that ended
// before (or was interrupted, or cut off), which the checks' own ending reports.
bool reportJvmEnd(Transcript& transcript, const Ending& ending, const PrivateFolder& folder);

// A number of seconds as a line shows it: "2.5".
std::string seconds(double value);

// "SIGSEGV", or "signal N" for one with no name.
std::string signalName(int signal);

}  // namespace hostcheck
