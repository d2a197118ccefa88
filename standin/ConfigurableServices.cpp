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
    static constexpr TovWchar kOwn[] = {u'o', u'w', u'n'};
    static constexpr TovWchar kOther[] = {u'o', u't', u'h', u'e', u'r'};
    static constexpr TovWchar kNone[] = {u'n', u'o', u'n', u'e'};
    const UnitsView contextText = own ? UnitsView(kOwn, 3) : context == nullptr ? UnitsView(kNone, 4) : UnitsView(kOther, 5);
    recordArguments(Operation::getNamedExternalResourceData, {viewOf(key1), viewOf(key2), viewOf(key3), contextText});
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
