// Calls every host operation that the bridge calls, so that linking it against the host's libraries shows
// whether they provide each one with the C++ ABI this build uses: each native's host lookup, and the string
// operations the bridge uses around them. Never run.
#include <tuple>
#include <type_traits>

#include "HostLookups.h"
#include "TovWstring.h"
#include "java_lang_String.h"

namespace {

// Calls a host lookup with values of each of its parameters' types.
template <typename... Parameters>
bool looksUp(bool (*lookup)(Parameters...)) {
    std::tuple<std::decay_t<Parameters>...> values;
    return std::apply(lookup, values);
}

}  // namespace

int main() {
    TovWstring text;
    TovWstring copy;
    copy = text;
    text.assign(text.c_str(), text.length());
    bool found = text.equals(text.c_str());
// NOLINTNEXTLINE(cppcoreguidelines-macro-usage): each native's lookup by its name
#define DRAVEL_NATIVE(NAME, ...) found = looksUp(&dravel::host::NAME) && found;
#include "Natives.def"
#undef DRAVEL_NATIVE
    return found && java_lang_String::createString(nullptr, text.c_str(), 0) != nullptr ? 0 : 1;
}
