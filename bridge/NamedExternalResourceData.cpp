// getNamedExternalResourceData: the list of strings that the host's configurable services hold under three keys.
#include <com_corvane_broker_jdbcnodes_JDBCParameters.h>

#include <algorithm>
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

// Makes the element and stores it. One that can't be made has its exception described and cleared, and
// its slot stays null. False once that was an OutOfMemoryError: every further element would then cost a
// full collection and fail the same way, so the walk stops and the remaining slots stay null too.
// Storing a String in a String[] within its length raises nothing, so a stored element needs no check.
bool storeElement(JNIEnv* env, const dravel::LocalFrame& frame, jobjectArray array, jsize index,
                  const TovWstring& value) {
    const jstring element = dravel::newJavaString(env, value);
    if (element == nullptr) {
        return !dravel::clearPendingOutOfMemory(env);
    }
    env->SetObjectArrayElement(array, index, element);
    frame.letGo(element);
    return true;
}

// Stores the values in list order from index 0, a frame's worth at a time. The walk ends at the array's
// length even if the host's list holds more nodes than its size() said.
void storeElements(JNIEnv* env, jobjectArray array, jsize length, const std::list<TovWstring>& values) {
    jsize index = 0;
    auto value = values.begin();
    while (index < length && value != values.end()) {
        const dravel::LocalFrame frame(env, kFrameElements);
        if (!frame.pushed()) {
            dravel::clearPendingException(env);
        }
        const jsize frameEnd = index + std::min(kFrameElements, length - index);
        for (; index < frameEnd && value != values.end(); ++index, ++value) {
            if (!storeElement(env, frame, array, index, *value)) {
                return;
            }
        }
    }
}

jobjectArray namedExternalResourceData(JNIEnv* env, jstring key1, jstring key2, jstring key3) {
    TovWstring first;
    TovWstring second;
    TovWstring third;
    if (!dravel::toWstring(env, key1, first) || !dravel::toWstring(env, key2, second) ||
        !dravel::toWstring(env, key3, third)) {
        return nullptr;  // a key that can't be read is not looked up as another
    }

    std::list<TovWstring> values;
    auto* const context = TovThreadManager::threadContext(true);
    if (!TovConfigurableServices::getNamedExternalResourceData(first, second, third, values, context)) {
        return nullptr;
    }

    const std::size_t count = values.size();
    const jobjectArray result = dravel::newStringArray(env, count);
    if (result == nullptr) {
        return nullptr;
    }
    // Each Java string is made straight from the list's own value: a scratch copy would add nothing.
    storeElements(env, result, static_cast<jsize>(count), values);
    return result;
}

}  // namespace

JNIEXPORT jobjectArray JNICALL Java_com_corvane_broker_jdbcnodes_JDBCParameters_getNamedExternalResourceData(
    JNIEnv* env, jclass /*receiver*/, jstring key1, jstring key2, jstring key3) {
    return dravel::atHostBoundary(env, [&] { return namedExternalResourceData(env, key1, key2, key3); });
}
