#pragma once

#include "shapes/Shape.h"

namespace dravel::shapes {

// What the shapes that answer a String[] share.
struct StringArray {
    using Result = jobjectArray;
    static constexpr Result failure = nullptr;
    static constexpr const char* javaType = "[Ljava/lang/String;";

    static JavaAnswer call(JNIEnv* env, jclass receiver, jmethodID method, const jvalue* arguments, ReadArray read) {
        return read(env, static_cast<jobjectArray>(env->CallStaticObjectMethodA(receiver, method, arguments)));
    }
};

}  // namespace dravel::shapes
