#pragma once

#include <jni.h>

#include <string>

// Java strings as UTF-16 units, in and out, for code that may copy them (the bridge reads its arguments in
// place: StringChars).
namespace dravel {

// A Java string's units, into a string of any 16-bit unit; none for null. A string that can't be read leaves
// its exception pending (the caller checks).
template <typename Text = std::u16string>
Text javaText(JNIEnv* env, jstring text) {
    Text units;
    if (text != nullptr) {
        units.resize(static_cast<std::size_t>(env->GetStringLength(text)));
        env->GetStringRegion(text, 0, static_cast<jsize>(units.size()), reinterpret_cast<jchar*>(units.data()));  // NOLINT(cppcoreguidelines-pro-type-reinterpret-cast): 16-bit units as JNI's
    }
    return units;
}

// A new Java string of the units; null, with the JVM's exception pending, when it can't be made.
template <typename Text>
jstring newJavaText(JNIEnv* env, const Text& text) {
    static_assert(sizeof(typename Text::value_type) == sizeof(jchar), "a Java string's units are 16 bits");
    return env->NewString(reinterpret_cast<const jchar*>(text.data()), static_cast<jsize>(text.size()));  // NOLINT(cppcoreguidelines-pro-type-reinterpret-cast)
}

}  // namespace dravel
