#pragma once

#include <jni.h>

#include <exception>
#include <type_traits>

#include "Boundary.h"
#include "JniFailures.h"

namespace dravel {

// The shape of a body that answers any JNI type: its failure is the type's empty value.
struct AnyResult {};

// Runs a native method's body and returns its answer, leaving pending what the body left: the native's shape
// (shapes/) says what that may be, and no JNI call is added after a body that answered. A C++ exception from a
// host operation stops here, after the body's values have been released by unwinding: the method then returns
// its shape's failure value (for AnyResult, null for a reference, 0 or JNI_FALSE for a primitive, nothing for
// void) with no exception pending, and the failure shows on the error stream.
template <typename Shape = AnyResult, typename Body>
auto atHostBoundary(JNIEnv* env, Body&& body) noexcept -> std::invoke_result_t<Body&> {
    using Result = std::invoke_result_t<Body&>;
    if constexpr (!std::is_same_v<Shape, AnyResult>) {
        static_assert(std::is_same_v<Result, typename Shape::Result>, "a native's body answers its shape's Result");
    }
    return atBoundary(body, [env](const std::exception_ptr& /*thrown*/) -> Result {
        reportHostFailure(env);
        if constexpr (!std::is_same_v<Shape, AnyResult>) {
            return Shape::failure;
        } else if constexpr (!std::is_void_v<Result>) {
            return Result{};
        }
    });
}

}  // namespace dravel
