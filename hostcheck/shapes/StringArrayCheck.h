#pragma once

#include "shapes/ShapeCheck.h"

namespace dravel::shapes {

// What the checks of the shapes that answer a String[] share.
struct StringArrayCheck {
    static constexpr const char* javaType = "[Ljava/lang/String;";

    static JavaAnswer call(JNIEnv* env, jclass receiver, jmethodID method, const jvalue* arguments, ReadArray read) {
        return read(env, static_cast<jobjectArray>(env->CallStaticObjectMethodA(receiver, method, arguments)));
    }
};

}  // namespace dravel::shapes
