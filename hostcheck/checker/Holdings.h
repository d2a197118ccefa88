#pragma once

#include <array>
#include <optional>

#include "checker/JniGlobals.h"

namespace hostcheck {

// One thing the process holds that a host's leak makes grow with its calls, as a broker's process, calling the
// host for every connection, would suffer it; and how much a call it may grow by before the calls are taken
// to keep it.
struct Measure {
    const char* name;
    const char* unit;    // of an amount ("bytes"), or empty for a count
    double mostPerCall;  // above it, a leak; below it, what a process that holds nothing more still varies by
    std::optional<long> (*now)(const JniGlobals& globals);  // none when it can't be read here
    bool ofTheAllocator;  // what the C library's allocator holds: not measured under a sanitizer's own
};

// The heap, resident memory, address space, mappings, open file descriptors, threads, JNI global references.
extern const std::array<Measure, 7> kMeasures;

// Each measure now, in the order of kMeasures.
using Holdings = std::array<std::optional<long>, kMeasures.size()>;
Holdings holdingsNow(const JniGlobals& globals);

// The sanitizer whose allocator is in the process, which keeps freed memory and answers mallinfo2 with
// nothing; null when there is none.
const char* sanitizerAllocator();

}  // namespace hostcheck
