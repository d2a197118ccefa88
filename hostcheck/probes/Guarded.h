#pragma once

#include <optional>
#include <string>

namespace hostcheck {

// Why a check failed; empty when it passed.
using Reason = std::optional<std::string>;

// Runs a check that calls the host. A C++ exception of any kind fails it; its message is not shown, as
// nothing tells what it may hold (the bridge withholds it too).
template <typename Check>
Reason guarded(const Check& check) noexcept {
    try {
        return check();
    } catch (...) {
        return std::string("a host operation threw a C++ exception (its message is not shown); the bridge would "
                           "answer null");
    }
}

}  // namespace hostcheck
