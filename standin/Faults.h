#pragma once

#include "Operation.h"

// Faults injected on demand, so that the bridge's failure paths run for real.
namespace standin {

// What a host operation made to fail throws: the standard library's exceptions, an exception class of the
// host's own that is not a std::exception, or an int.
enum class Thrown { runtimeError, badAlloc, ownClass, integer };

// The next call of the operation throws.
void throwOnNextCall(Operation operation, Thrown thrown);
// Throws if a throw was asked for this operation; each request throws once.
void throwIfAsked(Operation operation);

// The nth createString call from now fails (1 = the next), with an OutOfMemoryError or a failure of
// another kind; nth <= 0 cancels.
void failCreateStringCall(int nth, bool outOfMemory);

enum class CreateStringFailure { none, outOfMemory, other };
// How this createString call must fail, if it was asked to.
CreateStringFailure createStringFailure();

void resetFaults();

}  // namespace standin
