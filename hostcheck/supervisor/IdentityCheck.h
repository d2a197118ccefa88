#pragma once

#include <string>

#include "common/Options.h"
#include "supervisor/Transcript.h"

namespace hostcheck {

// What the file says it is, shown on the first line; and, as a check, that it is a bridge built for a host.
// False when it is no file the JVM could load without blocking (a FIFO, a device): nothing more is run.
bool checkIdentity(Transcript& transcript, const std::string& path, const Options& options, std::string& runpath);

}  // namespace hostcheck
