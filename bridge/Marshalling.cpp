#include "Marshalling.h"

#include "StringChars.h"

namespace dravel {

void clearPendingException(JNIEnv* env) {
    if (env->ExceptionCheck() == JNI_TRUE) {
        env->ExceptionDescribe();
        env->ExceptionClear();
    }
}

void toWstring(JNIEnv* env, jstring text, TovWstring& out) {
    if (text == nullptr) {
        return;
    }
    const StringChars chars(env, text);
    if (chars.get() == nullptr) {
        clearPendingException(env);
        return;  // no characters to be had: the argument counts as empty
    }
    // The length of a string whose characters were had can't fail.
    const jsize length = env->GetStringLength(text);
    out.assign(chars.get(), static_cast<std::uint32_t>(length));
}

jobjectArray newStringArray(JNIEnv* env, jsize length) {
    // Looked up on every call: the bridge keeps no global reference between calls.
    const jclass stringClass = env->FindClass("java/lang/String");
    if (stringClass == nullptr) {
        clearPendingException(env);
        return nullptr;
    }
    const jobjectArray array = env->NewObjectArray(length, stringClass, nullptr);
    if (array == nullptr) {
        clearPendingException(env);
    }
    return array;
}

}  // namespace dravel
