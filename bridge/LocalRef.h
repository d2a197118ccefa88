#pragma once

#include <jni.h>

namespace dravel {

// A Java local reference deleted when it ends, for loops that would otherwise fill the local reference table.
template <typename Ref>
class LocalRef {
public:
    LocalRef(JNIEnv* env, Ref ref) : env_(env), ref_(ref) {}
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    ~LocalRef() {
        if (ref_ != nullptr) {
            env_->DeleteLocalRef(ref_);
        }
    }

    Ref get() const { return ref_; }

private:
    JNIEnv* env_;
    Ref ref_;
};

}  // namespace dravel
