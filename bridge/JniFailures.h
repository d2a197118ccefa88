#pragma once

#include <jni.h>

#include "JavaExceptions.h"

// How the bridge ends a failure: a Java exception described (on the JVM's error stream) and cleared where the
// failure happens. Only a Java string made from a host string (newJavaString) comes back null with its
// exception still pending: what becomes of that is the rule of the native's shape (shapes/), the one place
// that says what a native leaves pending (nothing, or a credentials element's exception). A JNI call
// that fails says so by its null result, with its exception pending, and one that succeeds leaves none; so
// these run only after a failure, and no check follows a success.
namespace dravel {

// Describing and clearing, and a failure of the bridge's own (describeFailure), are the JNI layer's
// (jni/JavaExceptions.h); the bridge's own failures:

// Reports a host string too long for a Java string: described and cleared, nothing left pending.
void describeTooLongString(JNIEnv* env);

// Reports a host operation that ended by a C++ exception: any pending Java exception is described
// and cleared, then an IllegalStateException naming the failure is described and cleared too.
void reportHostFailure(JNIEnv* env) noexcept;

}  // namespace dravel
