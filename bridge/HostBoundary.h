#pragma once

#include <jni.h>

#include <type_traits>

#include "JniFailures.h"

namespace dravel {

// Runs a native method's body, whatever JNI type it returns. A C++ exception from a host operation stops
// here, after the body's values have been released by unwinding: the method then returns its type's empty
// value (null for a reference, 0 or JNI_FALSE for a primitive, nothing for void) with no exception pending,
// and the failure shows on the error stream.
template <typename Body>
auto atHostBoundary(JNIEnv* env, Body&& body) noexcept -> std::invoke_result_t<Body&> {
    using Result = std::invoke_result_t<Body&>;
    try {
        return body();
    } catch (...) {
        reportHostFailure(env);
        if constexpr (!std::is_void_v<Result>) {
            return Result{};
        }
    }
}

}  // namespace dravel
