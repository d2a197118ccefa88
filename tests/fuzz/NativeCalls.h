#pragma once

// Calls any native of JDBCParameters through its JNI entry point, by its index in dravel::natives::kAll, with
// as many of the keys given as it takes: for code that drives every native of the table alike.
#include <com_corvane_broker_jdbcnodes_JDBCParameters.h>

#include <cstddef>
#include <utility>
#include <vector>

#include "DravelNatives.h"

namespace natives {

template <typename Result, typename... Keys, std::size_t... Key>
jobject callEntry(Result(JNICALL* entry)(JNIEnv*, jclass, Keys...), JNIEnv* env, const std::vector<jstring>& keys,
                  std::index_sequence<Key...> /*keys*/) {
    return entry(env, nullptr, keys.at(Key)...);
}

template <typename Result, typename... Keys>
jobject callEntry(Result(JNICALL* entry)(JNIEnv*, jclass, Keys...), JNIEnv* env, const std::vector<jstring>& keys) {
    return callEntry(entry, env, keys, std::index_sequence_for<Keys...>{});
}

// The native's answer: its String[] or String, or null.
inline jobject callNative(std::size_t index, JNIEnv* env, const std::vector<jstring>& keys) {
    std::size_t at = 0;
    jobject result = nullptr;
// NOLINTNEXTLINE(cppcoreguidelines-macro-usage): each native's entry point by its name
#define DRAVEL_CALL(name)                                                                  \
    if (at++ == index) {                                                                   \
        result = callEntry(&Java_com_corvane_broker_jdbcnodes_JDBCParameters_##name, env, keys); \
    }
    DRAVEL_EACH_NATIVE(DRAVEL_CALL)
#undef DRAVEL_CALL
    return result;
}

}  // namespace natives
