#pragma once

#include "TovThreadManager.h"

namespace standin {

// The calling thread's context, made on first use when create is true; null otherwise.
TovThreadContext* ownThreadContext(bool create);

}  // namespace standin
