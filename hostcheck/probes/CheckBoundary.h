#pragma once

#include <exception>
#include <optional>
#include <string>

#include "Boundary.h"

namespace hostcheck {

// Why a check failed; empty when it passed.
using Reason = std::optional<std::string>;

// Runs a check that calls the host. A C++ exception of any kind fails it; its message is not shown, as
// nothing tells what it may hold (the bridge withholds it too).
template <typename Check>
Reason guarded(const Check& check) noexcept {
    return dravel::atBoundary(check, [](const std::exception_ptr& /*thrown*/) -> Reason {
        return std::string("a host operation threw a C++ exception (its message is not shown); the bridge would "
                           "answer null");
    });
}

}  // namespace hostcheck
