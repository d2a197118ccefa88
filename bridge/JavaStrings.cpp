#include "JavaStrings.h"

#include "HostUnit.h"
#include "StringChars.h"

namespace dravel {

bool toWstring(JNIEnv* env, jstring text, TovWstring& out) {
    if (text == nullptr) {
        return true;
    }
    const StringChars chars(env, text);
    if (chars.get() == nullptr) {
        // HotSpot returns null without raising anything when its own allocation fails; the failure must
        // show all the same. No value is named: an argument may be a secret.
        if (env->ExceptionCheck() == JNI_TRUE) {
            clearPendingException(env);
        } else {
            describeFailure(env, "java/lang/OutOfMemoryError",
                            "Dravel: the characters of an argument could not be had; the native method returns null");
        }
        return false;
    }
    // The length of a string whose characters were had can't fail.
    const jsize length = env->GetStringLength(text);
    out.assign(asHostUnits(chars.get()), static_cast<std::uint32_t>(length));
    return true;
}

}  // namespace dravel
