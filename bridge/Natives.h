#pragma once

// The natives of JDBCParameters (Natives.def), each a type dravel::natives::NAME: its Shape and its facts.
#include <algorithm>
#include <array>
#include <cstddef>

#include "Shapes.h"

namespace dravel::natives {

// What the table says of a native.
struct Native {
    const char* name;      // the static native method's name
    std::size_t keys;      // how many String arguments it takes
    const char* keyWords;  // a word for each
    const char* option;    // the host check's option that gives it keys: --option KEY...
};

// The words of a text separated by one space.
constexpr std::size_t wordsIn(const char* text) {
    std::size_t words = *text == '\0' ? 0 : 1;
    for (; *text != '\0'; ++text) {
        words += *text == ' ' ? 1 : 0;
    }
    return words;
}

// NOLINTNEXTLINE(cppcoreguidelines-macro-usage): the table's lines as types
#define DRAVEL_NATIVE(NAME, KEYS, SHAPE, OPTION, VARIABLE)                                       \
    struct NAME {                                                                                \
        using Shape = dravel::shapes::SHAPE;                                                     \
        static constexpr Native native{#NAME, wordsIn(KEYS), KEYS, #OPTION};                     \
    };                                                                                           \
    static_assert(NAME::native.keys >= 1 && NAME::native.keys <= 9, "Natives.def: " #NAME " takes 1 to 9 keys");
#include "Natives.def"
#undef DRAVEL_NATIVE

// Every native, in the table's order.
// NOLINTNEXTLINE(cppcoreguidelines-macro-usage)
#define DRAVEL_NATIVE(NAME, KEYS, SHAPE, OPTION, VARIABLE) NAME::native,
inline constexpr std::array kAll = {
#include "Natives.def"
};
#undef DRAVEL_NATIVE

// The most keys any native takes.
template <std::size_t Count>
constexpr std::size_t mostKeys(const std::array<Native, Count>& natives) {
    std::size_t most = 0;
    for (const Native& native : natives) {
        most = std::max(most, native.keys);
    }
    return most;
}
inline constexpr std::size_t kMostKeys = mostKeys(kAll);

}  // namespace dravel::natives
