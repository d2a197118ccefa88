#pragma once

#include <cstdint>
#include <vector>

#include "Operation.h"

// Call counts and the number of live host strings. Each thread counts in a slot of
// its own, so counting puts no shared cache line on the call path; reads sum the slots.
namespace standin {

void countCall(Operation operation);
void countStringBorn();
// A host string of that many units destroyed: counted, and journaled while this thread journals.
void countStringDied(std::uint32_t length);

// Calls of the operation since the last resetCalls().
std::int64_t callCount(Operation operation);
std::int64_t liveStringCount();
void resetCalls();

// While on, the calling thread notes the length of each host string it destroys, in order; turning it on
// starts the journal anew.
void journalDeaths(bool on);
std::vector<std::uint32_t> journaledDeaths();

}  // namespace standin
