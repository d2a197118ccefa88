#pragma once

#include <exception>
#include <type_traits>

namespace dravel {

// The one place a C++ exception stops on its way to the JVM: runs the body and returns its result, or, when it
// ends by an exception of any kind, what failed(thrown) makes of it: thrown is the exception, for a caller that
// tells kinds apart by rethrowing it; failed must not throw.
template <typename Body, typename Failed>
auto atBoundary(Body&& body, Failed&& failed) noexcept -> std::invoke_result_t<Body&> {
    try {
        return body();
    } catch (...) {
        return failed(std::current_exception());
    }
}

}  // namespace dravel
