// The configurable services' lookups, each defined from its line of Operations.def: its keys as the host's header
// names them, then what it answers besides whether they are seeded (a list, or nothing), on the calling thread's
// own context only.
#include "TovConfigurableServices.h"

#include "Entry.h"
#include "Store.h"
#include "ThreadManager.h"
#include "WordLists.h"

namespace standin {
namespace {

// Whether the keys are seeded, false too when the context is not the calling thread's own (a caller that passes
// another thread's, or none, shows it); for a lookup that answers a list, the list seeded appended to values.
bool answer(Operation operation, bool own, std::initializer_list<const TovWstring*> keys,
            std::list<TovWstring>* values = nullptr) {
    const std::vector<Units>* found = own ? lookUp(operation, keys) : nullptr;
    if (found != nullptr && values != nullptr) {
        for (const Units& value : *found) {
            write(values->emplace_back(), value);
        }
    }
    return found != nullptr;
}

bool isOwn(TovThreadContext* context) { return context != nullptr && context == ownThreadContext(false); }

}  // namespace
}  // namespace standin

// NOLINTBEGIN(cppcoreguidelines-macro-usage): a parameter list is the preprocessor's to write
#define STANDIN_KEY_PARAMETER(key) const TovWstring& key
#define STANDIN_KEY_VIEW(key) viewOf(key)
#define STANDIN_KEY_ADDRESS(key) &key
// What each kind of answer adds to the parameters, after the keys, and to the call of answer().
#define STANDIN_ANSWER_PARAMETER_values std::list<TovWstring>& values,
#define STANDIN_ANSWER_PARAMETER_nothing
#define STANDIN_ANSWER_ARGUMENT_values , &values
#define STANDIN_ANSWER_ARGUMENT_nothing
#define STANDIN_OPERATION(name, keys, values)
#define STANDIN_SERVICES_LOOKUP(name, keys, answered)                                                             \
    bool TovConfigurableServices::name(DRAVEL_EACH(STANDIN_KEY_PARAMETER, keys),                                 \
                                       STANDIN_ANSWER_PARAMETER_##answered TovThreadContext* context) {          \
        using namespace standin;                                                                                 \
        const bool own = isOwn(context);                                                                         \
        enter(Operation::name, {DRAVEL_EACH(STANDIN_KEY_VIEW, keys), contextText(own, context == nullptr)});     \
        return answer(Operation::name, own,                                                                      \
                      {DRAVEL_EACH(STANDIN_KEY_ADDRESS, keys)} STANDIN_ANSWER_ARGUMENT_##answered);              \
    }
#include "Operations.def"
#undef STANDIN_SERVICES_LOOKUP
#undef STANDIN_OPERATION
#undef STANDIN_KEY_ADDRESS
#undef STANDIN_KEY_VIEW
#undef STANDIN_KEY_PARAMETER
#undef STANDIN_ANSWER_ARGUMENT_nothing
#undef STANDIN_ANSWER_ARGUMENT_values
#undef STANDIN_ANSWER_PARAMETER_nothing
#undef STANDIN_ANSWER_PARAMETER_values
// NOLINTEND(cppcoreguidelines-macro-usage)
