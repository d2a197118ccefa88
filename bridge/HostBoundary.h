#pragma once

#include <jni.h>

#include <type_traits>

#include "JniFailures.h"
#include "NativeShape.h"

namespace dravel {

// What a native leaves pending for its caller when its body returns: decided here, for every native. No JNI
// call is added to a body that succeeded: only where an exception can be pending is there one to check.
enum class Pending {
    nothing,         // every failure was described and cleared where it happened
    nothingOnNull,   // a null answer may come with an exception pending (newJavaString's for the value):
                     // described and cleared here, so the caller sees null and nothing pending
    elementFailure,  // an array may come with the exception of an element that could not be made
                     // (credentialsArray's): left pending, the one exception the caller sees
};

// The rule of each shape: a list's elements that can't be made are cleared one by one (storeElements), as
// is every other failure of the bridge's own; a string's value comes straight from newJavaString;
// credentials are two elements, neither of which may be left out unseen.
constexpr Pending pendingOf(Shape shape) {
    switch (shape) {
        case Shape::credentials:
            return Pending::elementFailure;
        case Shape::string:
            return Pending::nothingOnNull;
        case Shape::list:
            break;
    }
    return Pending::nothing;
}

// Runs a native method's body, whatever JNI type it returns, and leaves pending what the rule says. A C++
// exception from a host operation stops here, after the body's values have been released by unwinding: the
// method then returns its type's empty value (null for a reference, 0 or JNI_FALSE for a primitive, nothing
// for void) with no exception pending, and the failure shows on the error stream.
template <Pending pending = Pending::nothing, typename Body>
auto atHostBoundary(JNIEnv* env, Body&& body) noexcept -> std::invoke_result_t<Body&> {
    using Result = std::invoke_result_t<Body&>;
    try {
        if constexpr (pending == Pending::nothingOnNull) {
            static_assert(std::is_pointer_v<Result>, "only a reference answer can be null");
            const Result result = body();
            if (result == nullptr) {
                clearPendingException(env);
            }
            return result;
        } else {
            return body();
        }
    } catch (...) {
        reportHostFailure(env);
        if constexpr (!std::is_void_v<Result>) {
            return Result{};
        }
    }
}

}  // namespace dravel
