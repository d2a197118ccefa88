#include "TovConfigurableServices.h"

#include "Arguments.h"
#include "Counters.h"
#include "Faults.h"
#include "Store.h"
#include "ThreadManager.h"

bool TovConfigurableServices::getNamedExternalResourceData(const TovWstring& key1, const TovWstring& key2,
                                                           const TovWstring& key3, std::list<TovWstring>& values,
                                                           TovThreadContext* context) {
    using namespace standin;
    countCall(Operation::getNamedExternalResourceData);
    const bool own = context != nullptr && context == ownThreadContext(false);
    recordArguments(Operation::getNamedExternalResourceData,
                    {viewOf(key1), viewOf(key2), viewOf(key3), contextText(own, context == nullptr)});
    throwIfAsked(Operation::getNamedExternalResourceData);
    // A context of another thread, or none, finds nothing: a caller that passes the wrong one shows it.
    if (!own) {
        return false;
    }
    const Snapshot& data = store().current();
    const auto found = data.lists.find(lookupKeyOf({&key1, &key2, &key3}));
    if (found == data.lists.end()) {
        return false;
    }
    for (const Units& value : found->second) {
        values.emplace_back().assign(value.data(), static_cast<std::uint32_t>(value.size()));
    }
    return true;
}
