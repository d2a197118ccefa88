/*
 * Answers a lookup by three keys from the seeded store, but only for a caller that passes its own
 * thread's context. The call is entered before the lookup, so one that finds nothing is still
 * counted and recorded.
 */
#include "TovConfigurableServices.h"

#include "Entry.h"
#include "Store.h"
#include "ThreadManager.h"

bool TovConfigurableServices::getNamedExternalResourceData(const TovWstring& key1, const TovWstring& key2,
                                                           const TovWstring& key3, std::list<TovWstring>& values,
                                                           TovThreadContext* context) {
    using namespace standin;
    // The null test keeps a null context from counting as own, whatever ownThreadContext returns.
    const bool own = context != nullptr && context == ownThreadContext(false);
    enter(Operation::getNamedExternalResourceData,
          {viewOf(key1), viewOf(key2), viewOf(key3), contextText(own, context == nullptr)});
    // A context of another thread, or none, finds nothing: a caller that passes the wrong one shows it.
    const std::vector<Units>* found =
        own ? lookUp(Operation::getNamedExternalResourceData, {&key1, &key2, &key3}) : nullptr;
    if (found == nullptr) {
        return false;
    }
    // Values are appended after whatever the list already holds.
    for (const Units& value : *found) {
        write(values.emplace_back(), value);
    }
    return true;
}
