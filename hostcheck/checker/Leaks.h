#pragma once

#include <jni.h>

#include <string>
#include <vector>

#include "checker/CheckRecords.h"
#include "checker/Checks.h"
#include "common/Options.h"

namespace hostcheck {

// Each key's calls, measured three ways, each after calls to warm up: kLeakCallsPerRound times --rounds calls
// (kLeastLeakCalls at least) from this thread, in kLeakBatches batches; as many from --threads threads at once
// (from kLeastAtOnce to kMostAtOnce: enough for calls to overlap, few enough that each makes many), each attached and warmed up at once before and still attached after; and kNewThreads threads
// started one after another, each attached, calling the key and ending. A measure of LeakMeasures.h whose growth
// over all the calls of a way, divided by their number (or by the threads'), is at its most for that way or
// above is a leak of those calls: no statistic of parts, so that growth in bursts counts as whole as the rest.
inline constexpr long kLeakCallsPerRound = 200;
inline constexpr long kLeastLeakCalls = 2048;
inline constexpr long kLeakBatches = 16;
inline constexpr int kLeastAtOnce = 4;
inline constexpr int kMostAtOnce = 16;
inline constexpr int kNewThreads = 128;

// One line for each call. A measure that could not be made fails its line, named, unless the options allow it
// by name (--allow-unmeasured).
void checkLeaks(CheckRecords& report, JavaVM* vm, JNIEnv* env, const std::vector<Call>& calls,
                const Options& options);

}  // namespace hostcheck
