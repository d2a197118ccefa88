#include "ThreadManager.h"

#include <memory>

#include "Entry.h"

// A thread's context; the stand-in keeps nothing in it but its identity.
class TovThreadContext {};

namespace standin {

TovThreadContext* ownThreadContext(bool create) {
    thread_local std::unique_ptr<TovThreadContext> context;
    if (!context && create) {
        context = std::make_unique<TovThreadContext>();
    }
    return context.get();
}

}  // namespace standin

TovThreadContext* TovThreadManager::threadContext(bool create) {
    standin::enter(standin::Operation::threadContext, {standin::flagText(create)});
    return standin::ownThreadContext(create);
}
