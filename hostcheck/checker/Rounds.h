#pragma once

#include <jni.h>

#include <vector>

#include "checker/Checks.h"
#include "checker/CheckRecords.h"

namespace hostcheck {

// Growth of the process's heap, per call after the first round (averaged over the calls of every key), above
// which the host (or the bridge) is taken to leak; it is a failure only when the heap also grew by more than
// kLeakFloorBytes in all, so that the JVM's own allocations in a short run are not counted. A sound run's heap
// does not grow at all once the first round is made, so a slow leak shows with enough --rounds.
inline constexpr long kLeakBytesPerCall = 128;
inline constexpr long kLeakFloorBytes = 256L * 1024;

// Every call made again from threads threads at once, rounds times each: each answer must be the first
// one; and the heap must not grow steadily with the calls. Two lines: the answers, the memory.
void checkRounds(CheckRecords& report, JavaVM* vm, const std::vector<Call>& calls, int threads, int rounds);

// The name of the answers' line, also when skipped.
std::string roundsCheck(int threads, int rounds);

}  // namespace hostcheck
