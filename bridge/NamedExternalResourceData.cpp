// getNamedExternalResourceData: the list of strings that the host's configurable services hold under three keys.
#include <com_corvane_broker_jdbcnodes_JDBCParameters.h>

#include <list>

#include "HostBoundary.h"
#include "HostLookups.h"
#include "JavaArrays.h"
#include "JavaStrings.h"
#include "JniExport.h"
#include "JniFailures.h"
#include "ListElements.h"
#include "Natives.h"

namespace {

jobjectArray namedExternalResourceData(JNIEnv* env, jstring key1, jstring key2, jstring key3) {
    TovWstring first;
    TovWstring second;
    TovWstring third;
    if (!dravel::toWstring(env, key1, first) || !dravel::toWstring(env, key2, second) ||
        !dravel::toWstring(env, key3, third)) {
        return nullptr;  // a key that can't be read is not looked up as another
    }

    std::list<TovWstring> values;
    if (!dravel::host::getNamedExternalResourceData(first, second, third, values)) {
        return nullptr;
    }

    const std::size_t count = values.size();
    const jobjectArray result = dravel::newStringArray(env, count);
    if (result == nullptr) {
        return nullptr;
    }
    // Each Java string is made straight from the list's own value: a scratch copy would add nothing. A list
    // that disagrees with its own size would drop values or leave slots null that the host never had.
    if (dravel::storeElements(env, result, static_cast<jsize>(count), values) == dravel::ListWalk::disagrees) {
        dravel::describeFailure(env, "java/lang/IllegalStateException",
                                "Dravel: the host's list disagrees with its own size(), as when the host and this "
                                "build differ in the C++ standard library's ABI or build mode; the native method "
                                "returns null");
        return nullptr;
    }
    return result;
}

}  // namespace

JNIEXPORT jobjectArray JNICALL Java_com_corvane_broker_jdbcnodes_JDBCParameters_getNamedExternalResourceData(
    JNIEnv* env, jclass /*receiver*/, jstring key1, jstring key2, jstring key3) {
    return dravel::atHostBoundary<dravel::natives::getNamedExternalResourceData::Shape>(
        env, [&] { return namedExternalResourceData(env, key1, key2, key3); });
}
