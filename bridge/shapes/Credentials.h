#pragma once

#include <jni.h>

#include <cstddef>
#include <tuple>

#include "CredentialsArray.h"
#include "TovWstring.h"

namespace dravel::shapes {

// String[] {user, password}: what the host holds for the keys, or its default credentials (the lookup says which).
struct Credentials {
    using Result = jobjectArray;
    static constexpr Result failure = nullptr;
    // An element that can't be made comes back with the array and its exception pending (credentialsArray):
    // neither of the two may be left out unseen.
    static constexpr bool leavesElementFailure = true;
    template <typename Text>
    using HostForm = std::tuple<Text, Text>;  // user, password
    static constexpr bool answersWhenNotHeld = true;  // the database's defaults
    static constexpr std::size_t elementsFor(std::size_t /*held*/) { return 2; }

    // Asks the host into an empty user and password, and answers them whether it found them or not: they are
    // then the defaults. Destroyed password first, then user, before the keys.
    template <typename Ask>
    static Result answer(JNIEnv* env, const Ask& ask) {
        TovWstring user;
        TovWstring password;
        ask(user, password);
        return credentialsArray(env, user, password);
    }
};

}  // namespace dravel::shapes
