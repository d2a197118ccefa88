#pragma once

#include <jni.h>

#include <vector>

#include "checker/Checks.h"
#include "checker/CheckRecords.h"
#include "checker/ProcessState.h"

namespace hostcheck {

// Every call made again from threads threads at once, rounds times each: each answer must be the first one,
// and each thread's own state (state's fields of a thread) as it was when the thread started.
void checkRounds(CheckRecords& report, JavaVM* vm, const std::vector<Call>& calls, int threads, int rounds,
                 const ProcessState& state);

// The name of the answers' line, also when skipped.
std::string roundsCheck(int threads, int rounds);

}  // namespace hostcheck
