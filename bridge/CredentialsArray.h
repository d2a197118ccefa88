#pragma once

#include <jni.h>

#include "JavaArrays.h"
#include "JavaStrings.h"
#include "TovWstring.h"

namespace dravel {

// The String[] {user, password}. Not cleared here: an element that can't be made comes back with the array
// and its exception pending, which the credentials shape (shapes/Credentials.h) leaves for the caller.
// It comes back null with the exception pending, so only then is there an exception to check;
// while it is pending JNI allows no other call, and the remaining element is skipped. One that comes back
// null with nothing pending (a host string too long for Java, already described) leaves no credentials to
// return: null. Storing a String in a String[] within its length raises nothing. A template only so that
// tests can hand it strings of any length.
template <typename HostString>
jobjectArray credentialsArray(JNIEnv* env, const HostString& user, const HostString& password) {
    const jobjectArray result = newStringArray(env, 2);
    if (result == nullptr) {
        return nullptr;
    }
    const HostString* const elements[] = {&user, &password};
    for (jsize index = 0; index < 2; ++index) {
        const jstring element = newJavaString(env, *elements[index]);
        if (element == nullptr) {
            return env->ExceptionCheck() == JNI_TRUE ? result : nullptr;
        }
        env->SetObjectArrayElement(result, index, element);
    }
    return result;
}

}  // namespace dravel
