#pragma once

// Calls any native of JDBCParameters through its JNI entry point, by its index in dravel::natives::kAll, with
// as many of the keys given as it takes: for code that drives every native of the table alike.
#include <com_corvane_broker_jdbcnodes_JDBCParameters.h>

#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

#include "Natives.h"
#include "Shapes.h"

namespace natives {

// A native's answer, and what its shape allows of it.
struct Called {
    bool leavesElementFailure = false;  // whether an exception may stay pending with an array
    jobjectArray array = nullptr;       // the answer of a shape that answers String[]
    std::size_t (*elementsFor)(std::size_t held) = nullptr;  // how many elements it has for the host's values
};

template <typename Result, typename... Keys, std::size_t... Key>
Result callEntry(Result(JNICALL* entry)(JNIEnv*, jclass, Keys...), JNIEnv* env, const std::vector<jstring>& keys,
                 std::index_sequence<Key...> /*keys*/) {
    return entry(env, nullptr, keys.at(Key)...);
}

// The entry point's answer for as many of the keys as it takes.
template <typename Result, typename... Keys>
Result callEntry(Result(JNICALL* entry)(JNIEnv*, jclass, Keys...), JNIEnv* env, const std::vector<jstring>& keys) {
    return callEntry(entry, env, keys, std::index_sequence_for<Keys...>{});
}

template <typename Shape, typename Result, typename... Keys>
Called called(Result(JNICALL* entry)(JNIEnv*, jclass, Keys...), JNIEnv* env, const std::vector<jstring>& keys) {
    const Result result = callEntry(entry, env, keys);
    Called answer;
    answer.leavesElementFailure = Shape::leavesElementFailure;
    if constexpr (std::is_same_v<Result, jobjectArray>) {
        answer.array = result;
        answer.elementsFor = [](std::size_t held) { return Shape::elementsFor(held); };
    }
    return answer;
}

inline Called callNative(std::size_t index, JNIEnv* env, const std::vector<jstring>& keys) {
    std::size_t at = 0;
// NOLINTNEXTLINE(cppcoreguidelines-macro-usage): each native's entry point by its name
#define DRAVEL_NATIVE(NAME, ...)                                                                                   \
    if (at++ == index) {                                                                                           \
        return called<dravel::natives::NAME::Shape>(&Java_com_corvane_broker_jdbcnodes_JDBCParameters_##NAME, env, \
                                                    keys);                                                         \
    }
#include "Natives.def"
#undef DRAVEL_NATIVE
    return {};
}

}  // namespace natives
