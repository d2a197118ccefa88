#include "checker/JniCounts.h"

#include <jvmti.h>

#include <atomic>

namespace hostcheck {
namespace {

// The JVM's own functions, called by ours; and the counts, of references made less those deleted.
jniNativeInterface jvmOwn{};
std::atomic<long> strongLive{0};
std::atomic<long> weakLive{0};
std::atomic<long> framesLive{0};
// The frames this thread has pushed and not popped: a pop on a thread that has none pops no frame counted,
// and counts for nothing, so that a pop of nothing on another thread does not hide a frame left pushed.
thread_local long framesHere = 0;

jobject JNICALL newGlobal(JNIEnv* env, jobject object) {
    const jobject made = jvmOwn.NewGlobalRef(env, object);
    strongLive.fetch_add(made == nullptr ? 0 : 1);
    return made;
}

void JNICALL deleteGlobal(JNIEnv* env, jobject reference) {
    strongLive.fetch_sub(reference == nullptr ? 0 : 1);
    jvmOwn.DeleteGlobalRef(env, reference);
}

jweak JNICALL newWeak(JNIEnv* env, jobject object) {
    const jweak made = jvmOwn.NewWeakGlobalRef(env, object);
    weakLive.fetch_add(made == nullptr ? 0 : 1);
    return made;
}

void JNICALL deleteWeak(JNIEnv* env, jweak reference) {
    weakLive.fetch_sub(reference == nullptr ? 0 : 1);
    jvmOwn.DeleteWeakGlobalRef(env, reference);
}

jint JNICALL pushFrame(JNIEnv* env, jint capacity) {
    const jint pushed = jvmOwn.PushLocalFrame(env, capacity);
    if (pushed == JNI_OK) {
        ++framesHere;
        framesLive.fetch_add(1);
    }
    return pushed;
}

jobject JNICALL popFrame(JNIEnv* env, jobject result) {
    if (framesHere > 0) {
        --framesHere;
        framesLive.fetch_sub(1);
    }
    return jvmOwn.PopLocalFrame(env, result);
}

jvmtiEnv* envOf(void* jvmti) { return static_cast<jvmtiEnv*>(jvmti); }

}  // namespace

JniCounts::JniCounts(JavaVM* vm) {
    jvmtiEnv* jvmti = nullptr;
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): JNI's out-parameter
    if (vm->GetEnv(reinterpret_cast<void**>(&jvmti), JVMTI_VERSION_1_2) != JNI_OK || jvmti == nullptr) {
        error_ = "the JVM gives no JVMTI environment";
        return;
    }
    jniNativeInterface* table = nullptr;
    if (jvmti->GetJNIFunctionTable(&table) != JVMTI_ERROR_NONE || table == nullptr) {
        jvmti->DisposeEnvironment();
        error_ = "the JVM's JVMTI gives no JNI function table";
        return;
    }
    jvmOwn = *table;
    jniNativeInterface counting = *table;
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): JVMTI's memory
    jvmti->Deallocate(reinterpret_cast<unsigned char*>(table));
    counting.NewGlobalRef = newGlobal;
    counting.DeleteGlobalRef = deleteGlobal;
    counting.NewWeakGlobalRef = newWeak;
    counting.DeleteWeakGlobalRef = deleteWeak;
    counting.PushLocalFrame = pushFrame;
    counting.PopLocalFrame = popFrame;
    if (jvmti->SetJNIFunctionTable(&counting) != JVMTI_ERROR_NONE) {
        jvmti->DisposeEnvironment();
        error_ = "the JVM's JVMTI does not take a JNI function table";
        return;
    }
    jvmti_ = jvmti;
}

JniCounts::~JniCounts() {
    if (jvmti_ != nullptr) {
        envOf(jvmti_)->SetJNIFunctionTable(&jvmOwn);
        envOf(jvmti_)->DisposeEnvironment();
    }
}

std::optional<long> JniCounts::strong() const {
    return jvmti_ == nullptr ? std::nullopt : std::optional<long>(strongLive.load());
}

std::optional<long> JniCounts::weak() const {
    return jvmti_ == nullptr ? std::nullopt : std::optional<long>(weakLive.load());
}

std::optional<long> JniCounts::localFrames() const {
    return jvmti_ == nullptr ? std::nullopt : std::optional<long>(framesLive.load());
}

}  // namespace hostcheck
