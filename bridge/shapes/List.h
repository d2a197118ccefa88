#pragma once

#include <jni.h>

#include <cstddef>
#include <list>
#include <tuple>

#include "ListElements.h"
#include "TovWstring.h"

namespace dravel::shapes {

// String[]: the host's values for the keys, in order; null when the host holds no list.
struct List {
    using Result = jobjectArray;
    static constexpr Result failure = nullptr;
    // Elements that can't be made are cleared one by one (storeElements): nothing is left pending.
    static constexpr bool leavesElementFailure = false;
    template <typename Text>
    using HostForm = std::tuple<std::list<Text>>;
    static constexpr bool answersWhenNotHeld = false;  // a list the host does not hold is not walked
    static constexpr std::size_t elementsFor(std::size_t held) { return held; }

    // Asks the host into an empty list: null when it holds none, else its values (listArray).
    template <typename Ask>
    static Result answer(JNIEnv* env, const Ask& ask) {
        std::list<TovWstring> values;
        if (!ask(values)) {
            return nullptr;
        }
        return listArray(env, values);
    }
};

}  // namespace dravel::shapes
