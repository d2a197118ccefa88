#pragma once

#include <array>
#include <cstddef>

#include "TovWstring.h"

namespace dravel {

// A UTF-16 literal as NUL-terminated host units, made at compile time.
template <std::size_t N>
constexpr std::array<TovWchar, N> hostText(const char16_t (&literal)[N]) {
    std::array<TovWchar, N> units{};
    for (std::size_t index = 0; index < N; ++index) {
        units[index] = literal[index];
    }
    return units;
}

}  // namespace dravel
