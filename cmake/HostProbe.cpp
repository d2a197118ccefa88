// Calls every host operation that the bridge calls, so that linking it against the host's libraries shows
// whether they provide each one with the C++ ABI this build uses. Never run.
#include <list>

#include "TovConfigurableServices.h"
#include "TovStartParameters.h"
#include "TovThreadManager.h"
#include "TovWstring.h"
#include "java_lang_String.h"

int main() {
    TovWstring text;
    TovWstring copy;
    copy = text;
    text.assign(text.c_str(), text.length());
    std::list<TovWstring> values;
    bool found = text.equals(text.c_str());
    found = found && TovConfigurableServices::getNamedExternalResourceData(text, text, text, values,
                                                                         TovThreadManager::threadContext(true));
    found = found && TovStartParameters::startParameters() != nullptr;
    return found && java_lang_String::createString(nullptr, text.c_str(), 0) != nullptr ? 0 : 1;
}
