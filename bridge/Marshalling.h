#pragma once

#include <jni.h>

#include <cstddef>
#include <cstdint>
#include <limits>

#include "HostUnit.h"
#include "TovWstring.h"
#include "java_lang_String.h"

// The steps that both native methods share between Java and the host.
namespace dravel {

// Describes (on the JVM's error stream) and clears a pending Java exception, if there is one.
// A JNI call that fails says so by its null result, with its exception pending, and one that succeeds
// leaves none; so the bridge calls this only after a failure, and no check follows a success.
void clearPendingException(JNIEnv* env);

// Describes and clears the pending exception, if any; true when it was an OutOfMemoryError, after
// which no more Java objects should be asked for in this call.
bool clearPendingOutOfMemory(JNIEnv* env);

// Raises a new exception of that class with that message, then describes and clears it: a failure of
// the bridge's own shows on the error stream as the JVM's do. Any exception already pending goes first.
void describeFailure(JNIEnv* env, const char* className, const char* message);

// Copies a Java string into the host string, which starts empty; null leaves it empty. False when the
// JVM can't supply the characters: the failure has been described and cleared, and the argument must
// not be taken for an empty one.
bool toWstring(JNIEnv* env, jstring text, TovWstring& out);

// A new String[] of that length with every element null, or null if it can't be made (also when the
// length is more than a Java array holds).
jobjectArray newStringArray(JNIEnv* env, std::size_t length);

// Whether a host length fits a JNI jint/jsize.
template <typename Length>
constexpr bool fitsJni(Length length) {
    return static_cast<std::uintmax_t>(length) <= static_cast<std::uintmax_t>(std::numeric_limits<jint>::max());
}

// The most UTF-16 units a Java string can hold in HotSpot, whose strings keep them in a byte array of two
// bytes a unit (java.lang.StringUTF16's limit); NewString throws NegativeArraySizeException beyond it.
inline constexpr std::uintmax_t kMaxJavaStringUnits = (std::uintmax_t{1} << 30U) - 1;

template <typename Length>
constexpr bool fitsJavaString(Length length) {
    return static_cast<std::uintmax_t>(length) <= kMaxJavaStringUnits;
}

// Reports a host string too long for a Java string: described and cleared, nothing left pending.
void describeTooLongString(JNIEnv* env);

// A new Java string of the host string's units, made by the host. Null when it can't be made: with the
// host's exception pending, or with nothing pending when the string is too long for Java (already described).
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
