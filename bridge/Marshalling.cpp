#include "Marshalling.h"

#include "StringChars.h"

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

bool toWstring(JNIEnv* env, jstring text, TovWstring& out) {
    if (text == nullptr) {
        return true;
    }
    const StringChars chars(env, text);
    if (chars.get() == nullptr) {
        // HotSpot returns null without raising anything when its own allocation fails; the failure must
        // show all the same. No value is named: an argument may be a secret.
        if (env->ExceptionCheck() == JNI_TRUE) {
            clearPendingException(env);
        } else {
            describeFailure(env, "java/lang/OutOfMemoryError",
                            "Dravel: the characters of an argument could not be had; the native method returns null");
        }
        return false;
    }
    // The length of a string whose characters were had can't fail.
    const jsize length = env->GetStringLength(text);
    out.assign(asHostUnits(chars.get()), static_cast<std::uint32_t>(length));
    return true;
}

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
