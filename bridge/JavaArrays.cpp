#include "JavaArrays.h"

#include "JniFailures.h"

namespace dravel {

jobjectArray newStringArray(JNIEnv* env, std::size_t length) {
    if (!fitsJni(length)) {
        describeFailure(env, "java/lang/OutOfMemoryError", "Dravel: the host's list is too long for a Java array");
        return nullptr;
    }
    // Looked up on every call: the bridge keeps no global reference between calls.
    const jclass stringClass = env->FindClass("java/lang/String");
    if (stringClass == nullptr) {
        clearPendingException(env);
        return nullptr;
    }
    const jobjectArray array = env->NewObjectArray(static_cast<jsize>(length), stringClass, nullptr);
    if (array == nullptr) {
        clearPendingException(env);
    }
    return array;
}

}  // namespace dravel
