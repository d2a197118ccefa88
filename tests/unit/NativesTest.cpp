// The natives' description (bridge/Natives.h) as the code sized by it takes it.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string_view>

#include "Natives.h"

namespace {

using dravel::natives::Native;

template <std::size_t Count>
constexpr bool same(const std::array<std::size_t, Count>& order, const std::array<std::size_t, Count>& expected) {
    for (std::size_t index = 0; index < Count; ++index) {
        if (order.at(index) != expected.at(index)) {
            return false;
        }
    }
    return true;
}

// The fuzz target's arguments and the probes' key arrays are sized by the most keys a native takes, also
// when natives take different numbers of them.
TEST(NativesTest, theMostKeysAreThoseOfTheNativeThatTakesTheMost) {
    constexpr std::array<Native, 3> natives = {
        Native{"two", 2, "A B", "two"}, Native{"five", 5, "A B C D E", "five"}, Native{"one", 1, "A", "one"}};
    static_assert(dravel::natives::mostKeys(natives) == 5);
    for (const Native& native : dravel::natives::kAll) {
        EXPECT_LE(native.keys, dravel::natives::kMostKeys) << native.name;
    }
}

// A native's keys are as many as the words of its line that name them, converted in the order its line gives.
TEST(NativesTest, aNativeTakesAKeyForEachWordAndConvertsThemInItsLinesOrder) {
    static_assert(DRAVEL_COUNT((KEY)) == 1);
    static_assert(DRAVEL_COUNT((KEY, DATABASE, IDENTITY)) == 3);
    static_assert(std::string_view(DRAVEL_SPACED((KEY, DATABASE, IDENTITY))) == "KEY DATABASE IDENTITY");
    static_assert(dravel::natives::getResourceUserAndPassword::native.keys == 3);
    // databaseName, identity, then resourceKey; each argument's host string where it was converted.
    static_assert(same(dravel::natives::getResourceUserAndPassword::conversion, std::array<std::size_t, 3>{1, 2, 0}));
    static_assert(same(dravel::natives::getResourceUserAndPassword::slots, std::array<std::size_t, 3>{2, 0, 1}));
    static_assert(same(dravel::natives::getNamedExternalResourceData::conversion, std::array<std::size_t, 3>{0, 1, 2}));
    // A word that names no argument, or one named twice, is not an order.
    static_assert(!dravel::natives::namesEachOnce(dravel::natives::conversionOf<2>("A B", "A C")));
    static_assert(!dravel::natives::namesEachOnce(dravel::natives::conversionOf<2>("A B", "A A")));
}

}  // namespace
