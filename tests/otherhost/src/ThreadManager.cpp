#include "TovThreadManager.h"

class TovThreadContext {
public:
    int calls = 0;
};

TovThreadContext* TovThreadManager::threadContext(bool create) {
    thread_local TovThreadContext context;
    thread_local bool made = false;
    made = made || create;
    if (!made) {
        return nullptr;
    }
    ++context.calls;
    return &context;
}
