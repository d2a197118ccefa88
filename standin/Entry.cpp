/*
 * Counts and records before it may throw, so a call made to fail still shows in both.
 */
#include "Entry.h"

#include "Counters.h"
#include "Faults.h"

namespace standin {

void enter(Operation operation, std::initializer_list<UnitsView> arguments) {
    countCall(operation);
    recordArguments(operation, arguments);
    throwIfAsked(operation);
}

}  // namespace standin
