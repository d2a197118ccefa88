#pragma once

#include <jni.h>

namespace dravel {

// A frame of Java local references, popped with every reference made in it when it ends, so that a
// batch of elements costs two JNI calls instead of one deletion each. A frame that can't be pushed
// (its OutOfMemoryError is left pending for the caller to clear) is not popped; the references
// handed to letGo are then deleted one by one.
class LocalFrame {
public:
    LocalFrame(JNIEnv* env, jint capacity) : env_(env), pushed_(env->PushLocalFrame(capacity) == JNI_OK) {}
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
    ~LocalFrame() {
        if (pushed_) {
            env_->PopLocalFrame(nullptr);
        }
    }

    bool pushed() const { return pushed_; }

    // Done with a reference made while the frame stands: it goes with the frame, or now if there is none.
    void letGo(jobject ref) const {
        if (!pushed_ && ref != nullptr) {
            env_->DeleteLocalRef(ref);
        }
    }

private:
    JNIEnv* env_;
    bool pushed_;
};

}  // namespace dravel
