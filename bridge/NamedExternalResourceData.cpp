// getNamedExternalResourceData: the list of strings that the host's configurable services hold under three keys.
#include <com_corvane_broker_jdbcnodes_JDBCParameters.h>

#include <list>

#include "HostBoundary.h"
#include "LocalFrame.h"
#include "Marshalling.h"
#include "TovConfigurableServices.h"
#include "TovThreadManager.h"

namespace {

// Element strings are made in local frames of this many, so that a long list never fills the JVM's
// local reference table, and each reference needs no deletion of its own.
constexpr jsize kFrameElements = 256;

// Makes the element and stores it; returns it, or null when it can't be made. It then comes back null
// with its exception pending, which is described and cleared: the slot stays null and the walk goes on.
// Storing a String in a String[] within its length raises nothing, so a stored element needs no check.
jstring storeElement(JNIEnv* env, jobjectArray array, jsize index, const TovWstring& value) {
    const jstring element = dravel::newJavaString(env, value);
    if (element == nullptr) {
        dravel::clearPendingException(env);
        return nullptr;
    }
    env->SetObjectArrayElement(array, index, element);
    return element;
}

// Stores the values in list order from index 0, a frame's worth at a time.
void storeElements(JNIEnv* env, jobjectArray array, const std::list<TovWstring>& values) {
    jsize index = 0;
    auto value = values.begin();
    while (value != values.end()) {
        const dravel::LocalFrame frame(env, kFrameElements);
        if (!frame.pushed()) {
            dravel::clearPendingException(env);
        }
        for (jsize inFrame = 0; inFrame < kFrameElements && value != values.end(); ++inFrame, ++value) {
            frame.letGo(storeElement(env, array, index++, *value));
        }
    }
}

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
    storeElements(env, result, values);
    return result;
}

}  // namespace

JNIEXPORT jobjectArray JNICALL Java_com_corvane_broker_jdbcnodes_JDBCParameters_getNamedExternalResourceData(
    JNIEnv* env, jclass /*receiver*/, jstring key1, jstring key2, jstring key3) {
    return dravel::atHostBoundary(env, [&] { return namedExternalResourceData(env, key1, key2, key3); });
}
