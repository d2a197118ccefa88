#include "java_lang_String.h"

#include "Entry.h"
#include "Faults.h"

jstring java_lang_String::createString(JNIEnv* env, const TovWchar* units, jint length) {
    standin::enter(standin::Operation::createString, {});
    const standin::CreateStringFailure failure = standin::createStringFailure();
    if (failure != standin::CreateStringFailure::none) {
        jclass error = env->FindClass(failure == standin::CreateStringFailure::outOfMemory
                                          ? "java/lang/OutOfMemoryError"
                                          : "java/lang/IllegalStateException");
        if (error != nullptr) {
            // The class reference is left to the JVM: no JNI call but the exception functions may follow.
            env->ThrowNew(error, "stand-in host: createString made to fail");
        }
        return nullptr;
    }
    return env->NewString(units, length);
}
