#pragma once

#include <jni.h>

namespace dravel {

// Holds the UTF-16 characters of a Java string from GetStringChars and releases them when it ends.
// A null result (the JVM could not supply them) is neither read nor released.
class StringChars {
public:
    StringChars(JNIEnv* env, jstring text) : env_(env), text_(text), chars_(env->GetStringChars(text, nullptr)) {}
    StringChars(const StringChars&) = delete;
    StringChars& operator=(const StringChars&) = delete;
    ~StringChars() {
        if (chars_ != nullptr) {
            env_->ReleaseStringChars(text_, chars_);
        }
    }

    const jchar* get() const { return chars_; }

private:
    JNIEnv* env_;
    jstring text_;
    const jchar* chars_;
};

}  // namespace dravel
