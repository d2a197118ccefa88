#pragma once

#include <jni.h>

#include <string>
#include <vector>

#include "checker/CheckRecords.h"
#include "checker/Checks.h"

namespace hostcheck {

// Each call made alone, from this thread, in runs of kLeakCallsPerRound times --rounds calls (kLeastLeakCalls
// at least): one run to warm up, then kLeakRuns measured ones. A measure of Holdings.h that grows, in the
// median run, by more than its most a call is a leak of that call, judged for its keys alone: a leak grows
// alike in every run, what the JVM does once meanwhile in fewer than half of them.
inline constexpr long kLeakCallsPerRound = 10;
inline constexpr long kLeastLeakCalls = 100;
inline constexpr int kLeakRuns = 5;

// One line for each call.
void checkLeaks(CheckRecords& report, JavaVM* vm, JNIEnv* env, const std::vector<Call>& calls, int rounds);

}  // namespace hostcheck
