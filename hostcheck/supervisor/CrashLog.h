#pragma once

#include <string>

namespace hostcheck {

// Where the JVM says a crash happened, from the error log it wrote into folder: "in LIBRARY, function
// FUNCTION" when the log names them, "" when there is no log. The log itself is never shown: its stack
// dump holds what the host held there, passwords among it.
std::string crashPlace(const std::string& folder);

// The crash log the JVM of process pid wrote in /tmp, its last resort when it could not write where it was
// told (the host removed that folder), moved into folder, where crashPlace reads it and from where it is
// removed with the folder. temporary: the folder that was /tmp to that process.
void gatherStrayLog(int pid, const std::string& temporary, const std::string& folder);

}  // namespace hostcheck
