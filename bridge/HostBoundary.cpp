#include "HostBoundary.h"

#include "Marshalling.h"

namespace dravel {

void reportHostFailure(JNIEnv* env) noexcept {
    clearPendingException(env);
    const jclass failure = env->FindClass("java/lang/IllegalStateException");
    if (failure != nullptr) {
        // The host's own message is not shown: nothing tells what it may hold.
        env->ThrowNew(failure, "Dravel: a host operation failed; the native method returns null");
        clearPendingException(env);
        env->DeleteLocalRef(failure);
    }
}

}  // namespace dravel
