#include "ThreadManager.h"

#include "Entry.h"
#include "PerThread.h"

// A thread's context; the stand-in keeps nothing in it but its identity.
class TovThreadContext {};

namespace standin {

TovThreadContext* ownThreadContext(bool create) {
    struct Own {
        TovThreadContext context;
        bool made = false;
    };
    Own& own = PerThread<Own>::own();
    own.made = own.made || create;
    return own.made ? &own.context : nullptr;
}

}  // namespace standin

TovThreadContext* TovThreadManager::threadContext(bool create) {
    standin::enter(standin::Operation::threadContext, {standin::flagText(create)});
    return standin::ownThreadContext(create);
}
