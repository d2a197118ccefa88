#pragma once

#include <array>
#include <optional>

#include "checker/JniCounts.h"

namespace hostcheck {

// One thing the process holds that a host's leak makes grow with its calls, as a broker's process, calling the
// host for every connection from threads that come and go, would suffer it; and the rates of growth at which
// the calls are taken to keep it: a call's, and a new calling thread's. A rate at its most is a leak; below
// it, what a process that holds nothing more still varies by, spread over the calls.
struct Measure {
    const char* name;
    const char* key;       // its name for --allow-unmeasured
    const char* where;     // what it is read from, for a line that says it could not be
    const char* unit;      // of an amount ("bytes"), or empty for a count
    double mostPerCall;    // growth over all the calls of a key, divided by their number
    double mostPerThread;  // growth over threads that each called a key and ended, divided by their number
    std::optional<long> (*now)(const JniCounts& counts);  // none when it can't be read here
    bool ofTheAllocator;  // what the C library's allocator holds or maps: not measured under a sanitizer's own,
                          // which keeps what is freed and maps more for it
};

// The heap, resident memory, address space, mappings, open file descriptors, threads, child processes, JNI
// global references strong and weak, JNI local frames left pushed.
extern const std::array<Measure, 10> kMeasures;

// Each measure now, in the order of kMeasures.
using Holdings = std::array<std::optional<long>, kMeasures.size()>;
Holdings holdingsNow(const JniCounts& counts);

// The sanitizer whose allocator is in the process, which keeps freed memory and answers mallinfo2 with
// nothing; null when there is none.
const char* sanitizerAllocator();

// The user-mode emulator the checks run under, as DRAVEL_HOST_CHECK_EMULATOR names it (a cross build's tests set
// it); null when none is named. Its own memory and mappings, its translated code among them, count in the
// process's.
const char* emulator();

// Whether the measure counts an emulator's own memory with the process's: not measured under one.
bool countsTheEmulator(const Measure& measure);

}  // namespace hostcheck
