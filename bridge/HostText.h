#pragma once

#include <array>
#include <cstddef>

#include "HostUnit.h"

namespace dravel {

// A UTF-16 literal as NUL-terminated host units, made at compile time.
template <std::size_t N>
constexpr std::array<HostUnit, N> hostText(const char16_t (&literal)[N]) {
    std::array<HostUnit, N> units{};
    for (std::size_t index = 0; index < N; ++index) {
        units[index] = literal[index];
    }
    return units;
}

}  // namespace dravel
