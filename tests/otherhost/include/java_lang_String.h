/*
 * Turns counted UTF-16 units into a Java string through the caller's JNIEnv.
 */
#pragma once

#include <jni.h>

#include "OtherHostApi.h"

class OTHERHOST_API java_lang_String {
public:
    static jstring createString(JNIEnv* env, const char16_t* units, jint length);
};
