#pragma once

#include <jni.h>

// Java exceptions, as every native code of this project raises, describes and clears them.
namespace dravel {

// Describes (on the JVM's error stream) and clears a pending Java exception; true if there was one.
inline bool clearPendingException(JNIEnv* env) {
    if (env->ExceptionCheck() == JNI_FALSE) {
        return false;
    }
    env->ExceptionDescribe();
    env->ExceptionClear();
    return true;
}

// Raises a new exception of that class with that message and leaves it pending, for the Java caller; a class
// that can't be found leaves its own failure pending instead.
inline void throwNew(JNIEnv* env, const char* className, const char* message) {
    const jclass type = env->FindClass(className);
    if (type != nullptr) {
        env->ThrowNew(type, message);
        env->DeleteLocalRef(type);
    }
}

// Raises a new exception of that class with that message, then describes and clears it: a failure of the code's
// own shows on the error stream as the JVM's do, and nothing is left pending. Any exception already pending
// goes first.
inline void describeFailure(JNIEnv* env, const char* className, const char* message) {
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

// Describes and clears the pending exception, if any; true when it was an OutOfMemoryError, after which no
// more Java objects should be asked for in this call.
inline bool clearPendingOutOfMemory(JNIEnv* env) {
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

}  // namespace dravel
