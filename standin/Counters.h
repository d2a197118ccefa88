#pragma once

#include <cstdint>

#include "Operation.h"

// Call counts and the number of live host strings. Each thread counts in a slot of
// its own, so counting puts no shared cache line on the call path; reads sum the slots.
namespace standin {

void countCall(Operation operation);
void countStringBorn();
void countStringDied();

// Calls of the operation since the last resetCalls().
std::int64_t callCount(Operation operation);
std::int64_t liveStringCount();
void resetCalls();

}  // namespace standin
