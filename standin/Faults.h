#pragma once

#include "Operation.h"

// Faults injected on demand, so that the bridge's failure paths run for real.
namespace standin {

// The next call of the operation throws std::runtime_error.
void throwOnNextCall(Operation operation);
// Throws if a throw was asked for this operation; each request throws once.
void throwIfAsked(Operation operation);

// The nth createString call from now fails (1 = the next); nth <= 0 cancels.
void failCreateStringCall(int nth);
// True for the createString call that was asked to fail.
bool createStringMustFail();

void resetFaults();

}  // namespace standin
