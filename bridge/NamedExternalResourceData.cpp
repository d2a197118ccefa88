// getNamedExternalResourceData: the list of strings that the host's configurable services hold under three keys.
#include <com_corvane_broker_jdbcnodes_JDBCParameters.h>

#include <list>

#include "HostBoundary.h"
#include "LocalRef.h"
#include "Marshalling.h"
#include "TovConfigurableServices.h"
#include "TovThreadManager.h"

namespace {

// Makes the element and stores it, unless making it failed (it then comes back null, with its exception
// pending); then describes and clears any failure, so that one element that can't be made leaves its
// slot null and the walk goes on.
void storeElement(JNIEnv* env, jobjectArray array, jsize index, const TovWstring& value) {
    const dravel::LocalRef<jstring> element(env, dravel::newJavaString(env, value));
    if (element.get() != nullptr) {
        env->SetObjectArrayElement(array, index, element.get());
    }
    dravel::clearPendingException(env);
}  // the element's local reference goes here, so a long list doesn't fill the local reference table

jobjectArray namedExternalResourceData(JNIEnv* env, jstring key1, jstring key2, jstring key3) {
    TovWstring first;
    TovWstring second;
    TovWstring third;
    dravel::toWstring(env, key1, first);
    dravel::toWstring(env, key2, second);
    dravel::toWstring(env, key3, third);

    std::list<TovWstring> values;
    TovThreadContext* const context = TovThreadManager::threadContext(true);
    if (!TovConfigurableServices::getNamedExternalResourceData(first, second, third, values, context)) {
        return nullptr;
    }

    const jobjectArray result = dravel::newStringArray(env, static_cast<jsize>(values.size()));
    if (result == nullptr) {
        return nullptr;
    }
    // Each Java string is made straight from the list's own value: a scratch copy would add nothing.
    jsize index = 0;
    for (const TovWstring& value : values) {
        storeElement(env, result, index++, value);
    }
    return result;
}

}  // namespace

JNIEXPORT jobjectArray JNICALL Java_com_corvane_broker_jdbcnodes_JDBCParameters_getNamedExternalResourceData(
    JNIEnv* env, jclass /*receiver*/, jstring key1, jstring key2, jstring key3) {
    return dravel::atHostBoundary(env, [&] { return namedExternalResourceData(env, key1, key2, key3); });
}
