#pragma once

#include <jni.h>

#include <cstddef>
#include <cstdint>
#include <limits>

// The String[] that the credentials and list natives return.
namespace dravel {

// Whether a host length fits a JNI jint/jsize.
template <typename Length>
constexpr bool fitsJni(Length length) {
    return static_cast<std::uintmax_t>(length) <= static_cast<std::uintmax_t>(std::numeric_limits<jint>::max());
}

// A new String[] of that length with every element null, or null if it can't be made (also when the
// length is more than a Java array holds): the failure described and cleared.
jobjectArray newStringArray(JNIEnv* env, std::size_t length);

}  // namespace dravel
