#pragma once

#include <jni.h>

// How the bridge ends a failure: a Java exception described (on the JVM's error stream) and cleared where the
// failure happens. Only a Java string made from a host string (newJavaString) comes back null with its
// exception still pending: what becomes of that is the rule of the native's shape (shapes/), the one place
// that says what a native leaves pending (nothing, or a credentials element's exception). A JNI call
// that fails says so by its null result, with its exception pending, and one that succeeds leaves none; so
// these run only after a failure, and no check follows a success.
namespace dravel {

// Describes and clears a pending Java exception, if there is one.
void clearPendingException(JNIEnv* env);

// Describes and clears the pending exception, if any; true when it was an OutOfMemoryError, after
// which no more Java objects should be asked for in this call.
bool clearPendingOutOfMemory(JNIEnv* env);

// Raises a new exception of that class with that message, then describes and clears it: a failure of
// the bridge's own shows on the error stream as the JVM's do. Any exception already pending goes first.
void describeFailure(JNIEnv* env, const char* className, const char* message);

// Reports a host string too long for a Java string: described and cleared, nothing left pending.
void describeTooLongString(JNIEnv* env);

// Reports a host operation that ended by a C++ exception: any pending Java exception is described
// and cleared, then an IllegalStateException naming the failure is described and cleared too.
void reportHostFailure(JNIEnv* env) noexcept;

}  // namespace dravel
