#include "JniFailures.h"

namespace dravel {

void describeTooLongString(JNIEnv* env) {
    describeFailure(env, "java/lang/IllegalStateException", "Dravel: a host string is too long for a Java string");
}

void reportHostFailure(JNIEnv* env) noexcept {
    // The host's own message is not shown: nothing tells what it may hold.
    describeFailure(env, "java/lang/IllegalStateException",
                    "Dravel: a host operation failed; the native method returns null");
}

}  // namespace dravel
