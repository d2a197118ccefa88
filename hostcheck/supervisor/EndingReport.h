#pragma once

#include "supervisor/PrivateFolder.h"
#include "supervisor/Supervisor.h"
#include "supervisor/Transcript.h"

namespace hostcheck {

// A check of its own for an ending that is not the checks' own: what ended the process, and when.
void reportEnding(Transcript& transcript, const Ending& ending, const PrivateFolder& folder, double timeout);

}  // namespace hostcheck
