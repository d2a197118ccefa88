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

// A reference of one kind (strong, weak) made by the JVM's own function, counted in live when made.
template <jobject(JNICALL* jniNativeInterface::*make)(JNIEnv*, jobject), std::atomic<long>* live>
jobject JNICALL made(JNIEnv* env, jobject object) {
    const jobject reference = (jvmOwn.*make)(env, object);
    live->fetch_add(reference == nullptr ? 0 : 1);
    return reference;
}

// One deleted by the JVM's own function, counted out of live.
template <void(JNICALL* jniNativeInterface::*remove)(JNIEnv*, jobject), std::atomic<long>* live>
void JNICALL deleted(JNIEnv* env, jobject reference) {
    live->fetch_sub(reference == nullptr ? 0 : 1);
    (jvmOwn.*remove)(env, reference);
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
    counting.NewGlobalRef = made<&jniNativeInterface::NewGlobalRef, &strongLive>;
    counting.DeleteGlobalRef = deleted<&jniNativeInterface::DeleteGlobalRef, &strongLive>;
    counting.NewWeakGlobalRef = made<&jniNativeInterface::NewWeakGlobalRef, &weakLive>;
    counting.DeleteWeakGlobalRef = deleted<&jniNativeInterface::DeleteWeakGlobalRef, &weakLive>;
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
