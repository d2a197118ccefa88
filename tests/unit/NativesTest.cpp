// The natives' description (bridge/Natives.h) as the code sized by it takes it.
#include <gtest/gtest.h>

#include <array>

#include "Natives.h"

namespace {

using dravel::natives::Native;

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

// A native's keys are as many as the words that name them.
TEST(NativesTest, aNativeTakesAKeyForEachWordOfItsKeys) {
    static_assert(dravel::natives::wordsIn("KEY") == 1);
    static_assert(dravel::natives::wordsIn("KEY DATABASE IDENTITY") == 3);
    static_assert(dravel::natives::wordsIn("") == 0);
    static_assert(dravel::natives::getResourceUserAndPassword::native.keys == 3);
}

}  // namespace
