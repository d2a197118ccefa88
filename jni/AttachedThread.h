#pragma once

#include <jni.h>

namespace dravel {

// The calling thread attached to the JVM while it stands, detached when it ends; env() null when it could not
// be attached (nothing is then detached).
class AttachedThread {
public:
    explicit AttachedThread(JavaVM* vm) : vm_(vm) {
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): JNI's out-parameter
        if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&env_), nullptr) != JNI_OK) {
            env_ = nullptr;
        }
    }
    AttachedThread(const AttachedThread&) = delete;
    AttachedThread& operator=(const AttachedThread&) = delete;
    ~AttachedThread() {
        if (env_ != nullptr) {
            vm_->DetachCurrentThread();
        }
    }

    JNIEnv* env() const { return env_; }

private:
    JavaVM* vm_;
    JNIEnv* env_ = nullptr;
};

}  // namespace dravel
