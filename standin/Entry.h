#pragma once

#include <initializer_list>

#include "Arguments.h"
#include "Operation.h"

namespace standin {

// The steps each host operation takes first, once: count the call, record what it was given (Arguments.h) and
// throw if a throw was asked for it. createString enters with no arguments: its units are the answers.
void enter(Operation operation, std::initializer_list<UnitsView> arguments);

}  // namespace standin
