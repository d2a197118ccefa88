#pragma once

#include <jni.h>

namespace dravel {

// Reports a host operation that ended by a C++ exception: any pending Java exception is described
// and cleared, then an IllegalStateException naming the failure is described and cleared too.
void reportHostFailure(JNIEnv* env) noexcept;

// Runs a native method's body. A C++ exception from a host operation stops here, after the body's
// values have been released by unwinding: the method then returns null with no exception pending,
// the result callers already handle when no array can be made, and the failure shows on the error stream.
template <typename Body>
jobjectArray atHostBoundary(JNIEnv* env, Body&& body) noexcept {
    try {
        return body();
    } catch (...) {
        reportHostFailure(env);
        return nullptr;
    }
}

}  // namespace dravel
