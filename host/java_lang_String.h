#pragma once

#include <jni.h>

#include "TovHostApi.h"
#include "TovWstring.h"

// The host's factory for Java strings.
class TOV_HOST_API java_lang_String {
public:
    // A new local reference to a Java string holding exactly length units, or null
    // (with a Java exception pending) when it cannot be made.
    static jstring createString(JNIEnv* env, const TovWchar* units, jint length);
};
