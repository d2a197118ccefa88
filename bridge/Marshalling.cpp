#include "Marshalling.h"

#include "StringChars.h"
#include "java_lang_String.h"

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
    clearPendingException(env);
    if (chars.get() == nullptr) {
        return;  // no characters to be had: the argument counts as empty
    }
    const jsize length = env->GetStringLength(text);
    clearPendingException(env);
    out.assign(chars.get(), static_cast<std::uint32_t>(length));
}

jobjectArray newStringArray(JNIEnv* env, jsize length) {
    // Looked up on every call: the bridge keeps no global reference between calls.
    const jclass stringClass = env->FindClass("java/lang/String");
    clearPendingException(env);
    if (stringClass == nullptr) {
        return nullptr;
    }
    const jobjectArray array = env->NewObjectArray(length, stringClass, nullptr);
    clearPendingException(env);
    return array;
}

jstring newJavaString(JNIEnv* env, const TovWstring& value) {
    return java_lang_String::createString(env, value.c_str(), static_cast<jint>(value.length()));
}

}  // namespace dravel
