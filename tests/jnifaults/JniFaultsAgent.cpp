// A JVMTI agent that makes chosen JNI functions of a real JVM fail on demand, for the bridge's failure
// paths: it replaces the JVM's JNI function table with one whose fallible functions can fail on their nth
// call, raising a real exception through the original table, or (GetStringChars) silently, as HotSpot does
// when its own allocation fails. Under -Xcheck:jni the checker stays in front of the replaced functions.
// Faults are armed per thread, by JniFaults' natives, so that the JVM's other threads are never touched; two
// may be armed at once, for a failure while a failure is reported.
#include <jni.h>
#include <jvmti.h>

#include <array>
#include <cstdio>
#include <cstring>

namespace {

enum class Function { none, findClass, newObjectArray, getStringChars, newString, pushLocalFrame, throwNew };

struct Named {
    const char* name;
    Function function;
};
constexpr Named kFunctions[] = {
    {"FindClass", Function::findClass},           {"NewObjectArray", Function::newObjectArray},
    {"GetStringChars", Function::getStringChars}, {"NewString", Function::newString},
    {"PushLocalFrame", Function::pushLocalFrame}, {"ThrowNew", Function::throwNew},
};

// A fault armed on this thread: the nth call of the function from now fails. Once fired it is spent.
struct Fault {
    Function function = Function::none;
    int callsLeft = 0;
    bool raise = true;
    bool fired = false;
};
constexpr std::size_t kMostFaults = 2;
struct Armed {
    std::array<Fault, kMostFaults> faults{};
    std::size_t count = 0;
};
thread_local Armed armed;
thread_local bool raising = true;  // whether the failing call raises; set by failsNow

jniNativeInterface* original = nullptr;  // the JVM's table, which the replaced functions call on

// Whether this call of that function is one that must fail.
bool failsNow(Function function) {
    for (std::size_t index = 0; index < armed.count; ++index) {
        Fault& fault = armed.faults.at(index);
        if (fault.function == function && !fault.fired && --fault.callsLeft == 0) {
            fault.fired = true;
            raising = fault.raise;
            return true;
        }
    }
    return false;
}

// Raises what the JVM raises when the function fails, with a message that tells the fault was made here.
void raise(JNIEnv* env, const char* className, const char* function) {
    if (!raising) {
        return;
    }
    char message[96];
    std::snprintf(message, sizeof message, "injected by the test: %s failed", function);
    const jclass type = original->FindClass(env, className);
    if (type != nullptr) {
        original->ThrowNew(env, type, message);
        original->DeleteLocalRef(env, type);
    }
}

jclass JNICALL findClass(JNIEnv* env, const char* name) {
    if (failsNow(Function::findClass)) {
        raise(env, "java/lang/NoClassDefFoundError", "FindClass");
        return nullptr;
    }
    return original->FindClass(env, name);
}

jobjectArray JNICALL newObjectArray(JNIEnv* env, jsize length, jclass type, jobject initial) {
    if (failsNow(Function::newObjectArray)) {
        raise(env, "java/lang/OutOfMemoryError", "NewObjectArray");
        return nullptr;
    }
    return original->NewObjectArray(env, length, type, initial);
}

const jchar* JNICALL getStringChars(JNIEnv* env, jstring string, jboolean* isCopy) {
    if (failsNow(Function::getStringChars)) {
        raise(env, "java/lang/OutOfMemoryError", "GetStringChars");
        return nullptr;
    }
    return original->GetStringChars(env, string, isCopy);
}

jstring JNICALL newString(JNIEnv* env, const jchar* units, jsize length) {
    if (failsNow(Function::newString)) {
        raise(env, "java/lang/OutOfMemoryError", "NewString");
        return nullptr;
    }
    return original->NewString(env, units, length);
}

jint JNICALL pushLocalFrame(JNIEnv* env, jint capacity) {
    if (failsNow(Function::pushLocalFrame)) {
        raise(env, "java/lang/OutOfMemoryError", "PushLocalFrame");
        return JNI_ENOMEM;
    }
    return original->PushLocalFrame(env, capacity);
}

jint JNICALL throwNew(JNIEnv* env, jclass type, const char* message) {
    if (failsNow(Function::throwNew)) {
        raise(env, "java/lang/OutOfMemoryError", "ThrowNew");
        return JNI_ERR;
    }
    return original->ThrowNew(env, type, message);
}

void JNICALL replaceTable(jvmtiEnv* jvmti, JNIEnv* /*env*/, jthread /*thread*/) {
    jniNativeInterface* table = nullptr;
    if (jvmti->GetJNIFunctionTable(&original) != JVMTI_ERROR_NONE ||
        jvmti->GetJNIFunctionTable(&table) != JVMTI_ERROR_NONE) {
        std::fputs("jni-faults agent: no JNI function table\n", stderr);
        return;
    }
    table->FindClass = findClass;
    table->NewObjectArray = newObjectArray;
    table->GetStringChars = getStringChars;
    table->NewString = newString;
    table->PushLocalFrame = pushLocalFrame;
    table->ThrowNew = throwNew;
    if (jvmti->SetJNIFunctionTable(table) != JVMTI_ERROR_NONE) {
        std::fputs("jni-faults agent: the JNI function table was not replaced\n", stderr);
    }
    jvmti->Deallocate(reinterpret_cast<unsigned char*>(table));  // the JVM keeps a copy
}

}  // namespace

// The table is replaced once the JVM is up: before that, JVMTI can't set it.
extern "C" JNIEXPORT jint JNICALL Agent_OnLoad(JavaVM* vm, char* /*options*/, void* /*reserved*/) {
    jvmtiEnv* jvmti = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&jvmti), JVMTI_VERSION_1_1) != JNI_OK) {
        return JNI_ERR;
    }
    jvmtiEventCallbacks callbacks{};
    callbacks.VMInit = replaceTable;
    if (jvmti->SetEventCallbacks(&callbacks, sizeof callbacks) != JVMTI_ERROR_NONE ||
        jvmti->SetEventNotificationMode(JVMTI_ENABLE, JVMTI_EVENT_VM_INIT, nullptr) != JVMTI_ERROR_NONE) {
        return JNI_ERR;
    }
    return JNI_OK;
}

// JniFaults' natives, which the JVM finds in the agent's own library.
extern "C" {

JNIEXPORT jboolean JNICALL Java_com_corvane_broker_jnifaults_JniFaults_installed(JNIEnv* /*env*/, jclass /*type*/) {
    return original != nullptr ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_corvane_broker_jnifaults_JniFaults_arm(JNIEnv* env, jclass /*type*/, jstring function,
                                                                       jint nth, jboolean raise) {
    if (original == nullptr) {
        return;  // not installed: nothing can fail, and installed() says so
    }
    const char* name = original->GetStringUTFChars(env, function, nullptr);
    if (name == nullptr) {
        return;
    }
    Fault fault;
    for (const Named& each : kFunctions) {
        if (std::strcmp(each.name, name) == 0) {
            fault = Fault{each.function, nth, raise == JNI_TRUE, false};
        }
    }
    original->ReleaseStringUTFChars(env, function, name);
    const char* refused = fault.function == Function::none ? "no such fallible JNI function in the agent"
                          : armed.count == kMostFaults     ? "as many faults are armed as the agent holds"
                                                           : nullptr;
    if (refused == nullptr) {
        armed.faults.at(armed.count++) = fault;
        return;
    }
    const jclass type = original->FindClass(env, "java/lang/IllegalArgumentException");
    if (type != nullptr) {
        original->ThrowNew(env, type, refused);
    }
}

JNIEXPORT jint JNICALL Java_com_corvane_broker_jnifaults_JniFaults_disarm(JNIEnv* /*env*/, jclass /*type*/) {
    jint fired = 0;
    for (std::size_t index = 0; index < armed.count; ++index) {
        if (armed.faults.at(index).fired) {
            fired |= 1 << index;
        }
    }
    armed = Armed{};
    return fired;
}

// Breaks a JNI rule on purpose, through a replaced function: a call made while an exception is pending.
// The checker must still say so with the agent in place.
JNIEXPORT void JNICALL Java_com_corvane_broker_jnifaults_JniFaults_breakARule(JNIEnv* env, jclass type) {
    const jclass exception = env->FindClass("java/lang/IllegalStateException");
    if (exception == nullptr) {
        return;
    }
    env->ThrowNew(exception, "pending on purpose");
    const jobjectArray array = env->NewObjectArray(1, type, nullptr);
    if (array != nullptr) {
        env->DeleteLocalRef(array);
    }
    env->ExceptionClear();
}

}  // extern "C"
