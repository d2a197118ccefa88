// The configurable services' list lookups, each defined from its line of Operations.def: its keys as the host's
// header names them, the list seeded for them answered, on the calling thread's own context only.
#include "TovConfigurableServices.h"

#include "Entry.h"
#include "Store.h"
#include "ThreadManager.h"
#include "WordLists.h"

namespace standin {
namespace {

// The list seeded for the keys, appended to values: false when none was, or when the context is not the calling
// thread's own (a caller that passes another thread's, or none, shows it).
bool answerList(Operation operation, bool own, std::initializer_list<const TovWstring*> keys,
                std::list<TovWstring>& values) {
    const std::vector<Units>* found = own ? lookUp(operation, keys) : nullptr;
    if (found == nullptr) {
        return false;
    }
    for (const Units& value : *found) {
        write(values.emplace_back(), value);
    }
    return true;
}

bool isOwn(TovThreadContext* context) { return context != nullptr && context == ownThreadContext(false); }

}  // namespace
}  // namespace standin

// NOLINTBEGIN(cppcoreguidelines-macro-usage): a parameter list is the preprocessor's to write
#define STANDIN_KEY_PARAMETER(key) const TovWstring& key
#define STANDIN_KEY_VIEW(key) viewOf(key)
#define STANDIN_KEY_ADDRESS(key) &key
#define STANDIN_OPERATION(name, keys, values)
#define STANDIN_SERVICES_LIST(name, keys)                                                                         \
    bool TovConfigurableServices::name(DRAVEL_EACH(STANDIN_KEY_PARAMETER, keys), std::list<TovWstring>& values,   \
                                       TovThreadContext* context) {                                              \
        using namespace standin;                                                                                 \
        const bool own = isOwn(context);                                                                         \
        enter(Operation::name, {DRAVEL_EACH(STANDIN_KEY_VIEW, keys), contextText(own, context == nullptr)});     \
        return answerList(Operation::name, own, {DRAVEL_EACH(STANDIN_KEY_ADDRESS, keys)}, values);              \
    }
#include "Operations.def"
#undef STANDIN_SERVICES_LIST
#undef STANDIN_OPERATION
#undef STANDIN_KEY_ADDRESS
#undef STANDIN_KEY_VIEW
#undef STANDIN_KEY_PARAMETER
// NOLINTEND(cppcoreguidelines-macro-usage)
