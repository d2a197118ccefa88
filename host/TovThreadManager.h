#pragma once

#include "TovHostApi.h"

// The host's per-thread state; the bridge only passes it on.
class TovThreadContext;

class TOV_HOST_API TovThreadManager {
public:
    // The calling thread's context; with create true it is made on first use.
    static TovThreadContext* threadContext(bool create);
};
