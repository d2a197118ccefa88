#include "JniFailures.h"

namespace dravel {

void clearPendingException(JNIEnv* env) {
    if (env->ExceptionCheck() == JNI_TRUE) {
        env->ExceptionDescribe();
        env->ExceptionClear();
    }
}

bool clearPendingOutOfMemory(JNIEnv* env) {
    const jthrowable pending = env->ExceptionOccurred();
    if (pending == nullptr) {
        return false;
    }
    env->ExceptionDescribe();
    env->ExceptionClear();
    // The class is always loaded, so this lookup needs no memory; if it fails all the same, memory is short.
    const jclass outOfMemory = env->FindClass("java/lang/OutOfMemoryError");
    if (outOfMemory == nullptr) {
        clearPendingException(env);
        env->DeleteLocalRef(pending);
        return true;
    }
    const bool isOutOfMemory = env->IsInstanceOf(pending, outOfMemory) == JNI_TRUE;
    env->DeleteLocalRef(outOfMemory);
    env->DeleteLocalRef(pending);
    return isOutOfMemory;
}

void describeFailure(JNIEnv* env, const char* className, const char* message) {
    clearPendingException(env);
    const jclass type = env->FindClass(className);
    if (type != nullptr) {
        env->ThrowNew(type, message);
    }
    clearPendingException(env);  // the new exception, or the failed lookup's
    if (type != nullptr) {
        env->DeleteLocalRef(type);
    }
}

void describeTooLongString(JNIEnv* env) {
    describeFailure(env, "java/lang/IllegalStateException", "Dravel: a host string is too long for a Java string");
}

void reportHostFailure(JNIEnv* env) noexcept {
    // The host's own message is not shown: nothing tells what it may hold.
    describeFailure(env, "java/lang/IllegalStateException",
                    "Dravel: a host operation failed; the native method returns null");
}

}  // namespace dravel
