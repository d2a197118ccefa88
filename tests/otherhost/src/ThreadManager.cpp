#include "TovThreadManager.h"

// A thread's context; this host keeps nothing in it but its identity.
class TovThreadContext {};

TovThreadContext* TovThreadManager::threadContext(bool create) {
    thread_local TovThreadContext context;
    thread_local bool made = false;
    made = made || create;
    if (!made) {
        return nullptr;
    }
    return &context;
}
