// A libjvm.so whose JVM never starts, in a JDK's layout: the host check must report that as a failed check.
#include <jni.h>

extern "C" JNIEXPORT jint JNICALL JNI_CreateJavaVM(JavaVM** /*vm*/, void** /*env*/, void* /*arguments*/) {
    return JNI_ERR;
}
