#pragma once

// The natives of JDBCParameters (Natives.def), each a type dravel::natives::NAME: its Shape and its facts. The
// shapes are only named here; each program includes what it takes of them (the bridge bridge/Shapes.h, the
// host check its own checks of each shape).
#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "WordLists.h"

// Each shape a line names.
namespace dravel::shapes {
// NOLINTNEXTLINE(cppcoreguidelines-macro-usage)
#define DRAVEL_NATIVE(NAME, KEYS, SHAPE, ...) struct SHAPE;
#include "Natives.def"
#undef DRAVEL_NATIVE
}  // namespace dravel::shapes

namespace dravel::natives {

// What the table says of a native.
struct Native {
    const char* name;      // the static native method's name
    std::size_t keys;      // how many String arguments it takes
    const char* keyWords;  // a word for each, separated by one space
    const char* option;    // the host check's option that gives it keys: --option KEY...
};

// The word at that index of a text of words separated by one space.
constexpr std::string_view wordAt(std::string_view words, std::size_t index) {
    for (; index > 0; --index) {
        words.remove_prefix(words.find(' ') + 1);
    }
    return words.substr(0, words.find(' '));
}

// For each key in the order converted, its position among the arguments; Count (none) for a word that the
// arguments do not name.
template <std::size_t Count>
constexpr std::array<std::size_t, Count> conversionOf(std::string_view arguments, std::string_view converted) {
    std::array<std::size_t, Count> order{};
    for (std::size_t index = 0; index < Count; ++index) {
        order.at(index) = Count;
        for (std::size_t argument = 0; argument < Count; ++argument) {
            if (wordAt(arguments, argument) == wordAt(converted, index)) {
                order.at(index) = argument;
            }
        }
    }
    return order;
}

// Whether an order names every argument once.
template <std::size_t Count>
constexpr bool namesEachOnce(const std::array<std::size_t, Count>& order) {
    std::array<bool, Count> named{};
    for (const std::size_t argument : order) {
        if (argument >= Count || named.at(argument)) {
            return false;
        }
        named.at(argument) = true;
    }
    return true;
}

// Where each argument's host string is among the keys converted: the converse of the conversion.
template <std::size_t Count>
constexpr std::array<std::size_t, Count> slotsOf(const std::array<std::size_t, Count>& conversion) {
    std::array<std::size_t, Count> slots{};
    for (std::size_t index = 0; index < Count; ++index) {
        slots.at(conversion.at(index)) = index;
    }
    return slots;
}

// NOLINTNEXTLINE(cppcoreguidelines-macro-usage): the table's lines as types
#define DRAVEL_NATIVE(NAME, KEYS, SHAPE, OPTION, VARIABLE, CONVERTS)                                             \
    struct NAME {                                                                                                \
        using Shape = dravel::shapes::SHAPE;                                                                     \
        static constexpr Native native{#NAME, DRAVEL_COUNT(KEYS), DRAVEL_SPACED(KEYS), #OPTION};                 \
        /* for each key converted, in order, its argument's position; and each argument's key among them */     \
        static constexpr auto conversion = conversionOf<DRAVEL_COUNT(KEYS)>(DRAVEL_SPACED(KEYS), DRAVEL_SPACED(CONVERTS)); \
        static constexpr auto slots = slotsOf(conversion);                                                       \
    };                                                                                                           \
    static_assert(NAME::native.keys >= 1, "Natives.def: " #NAME " takes no keys");                                \
    static_assert(DRAVEL_COUNT(CONVERTS) == NAME::native.keys && namesEachOnce(NAME::conversion),              \
                  "Natives.def: " #NAME "'s CONVERTS does not name each of its KEYS once");
#include "Natives.def"
#undef DRAVEL_NATIVE

// Every native, in the table's order.
// NOLINTNEXTLINE(cppcoreguidelines-macro-usage)
#define DRAVEL_NATIVE(NAME, ...) NAME::native,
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
