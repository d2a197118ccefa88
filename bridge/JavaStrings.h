#pragma once

#include <jni.h>

#include <cstdint>

#include "JniFailures.h"
#include "TovWstring.h"
#include "java_lang_String.h"

// Java strings to host strings and back.
namespace dravel {

// Copies a Java string into the host string, which starts empty; null leaves it empty. False when the
// JVM can't supply the characters: the failure has been described and cleared, and the argument must
// not be taken for an empty one.
bool toWstring(JNIEnv* env, jstring text, TovWstring& out);

// The most UTF-16 units a Java string can hold in HotSpot, whose strings keep them in a byte array of two
// bytes a unit (java.lang.StringUTF16's limit); NewString throws NegativeArraySizeException beyond it.
inline constexpr std::uintmax_t kMaxJavaStringUnits = (std::uintmax_t{1} << 30U) - 1;

template <typename Length>
constexpr bool fitsJavaString(Length length) {
    return static_cast<std::uintmax_t>(length) <= kMaxJavaStringUnits;
}

// A new Java string of the host string's units, made by the host. Null when it can't be made: with the
// host's exception left pending for the caller (the native's shape, shapes/, says what becomes of it),
// or with nothing pending when the string is too long for Java (already described and cleared).
// Inline: it runs once for every element. A template only so that tests can hand it a string of any length.
template <typename HostString>
jstring newJavaString(JNIEnv* env, const HostString& value) {
    const auto length = value.length();
    if (!fitsJavaString(length)) {
        describeTooLongString(env);
        return nullptr;
    }
    return java_lang_String::createString(env, value.c_str(), static_cast<jint>(length));
}

}  // namespace dravel
