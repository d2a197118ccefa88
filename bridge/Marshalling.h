#pragma once

#include <jni.h>

#include "TovWstring.h"
#include "java_lang_String.h"

// The steps that both native methods share between Java and the host.
namespace dravel {

// Describes (on the JVM's error stream) and clears a pending Java exception, if there is one.
// A JNI call that fails says so by its null result, with its exception pending, and one that succeeds
// leaves none; so the bridge calls this only after a failure, and no check follows a success.
void clearPendingException(JNIEnv* env);

// Copies a Java string into the host string, which starts empty; null leaves it empty.
void toWstring(JNIEnv* env, jstring text, TovWstring& out);

// A new String[] of that length with every element null, or null if it can't be made.
jobjectArray newStringArray(JNIEnv* env, jsize length);

// A new Java string of the host string's units, made by the host; null with an exception pending on failure.
// Inline: it runs once for every element.
inline jstring newJavaString(JNIEnv* env, const TovWstring& value) {
    return java_lang_String::createString(env, value.c_str(), static_cast<jint>(value.length()));
}

}  // namespace dravel
