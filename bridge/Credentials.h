#pragma once

#include <jni.h>

#include "HostText.h"
#include "JavaArrays.h"
#include "JavaStrings.h"
#include "TovStartParameters.h"
#include "TovWstring.h"

namespace dravel {

// The identity that asks for the default credentials without a resource lookup.
inline constexpr auto kDefaultIdentity = hostText(u"default_User@default_Server");

// Asks the host for a resource's credentials, or for the database's default ones: when the identity is the
// default marker or empty, or when the host holds none for the resource. True when they were held for the
// resource. The host check asks the same way.
inline bool lookUpCredentials(const TovWstring& resource, const TovWstring& database, const TovWstring& identity,
                              TovWstring& user, TovWstring& password) {
    const bool asksForDefault = identity.equals(kDefaultIdentity.data()) || identity.length() == 0;
    const bool found = !asksForDefault && TovStartParameters::startParameters()->getResourceUserIdAndPassword(
                                              resource, database, identity, user, password);
    if (!found) {
        TovStartParameters::startParameters()->getDefaultDBUserAndPassword(database, user, password, true);
    }
    return found;
}

// The String[] {user, password}. Not cleared here: an element that can't be made reaches the caller as its
// exception. It comes back null with the exception pending, so only then is there an exception to check;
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
