/*
 * Asks the JVM, through JNI, for its live threads and joins the quoted names of those that are not
 * daemons, leaving out the caller. The lookups form a chain in which a null from one step makes
 * the later ones null too, so no call follows a pending exception. The loop then filters the
 * threads one by one, and no exception is left pending on return.
 */
#include "checker/NonDaemonThreads.h"

#include "LocalFrame.h"
#include "checker/JavaCalls.h"

namespace hostcheck {

std::string nonDaemonThreads(JNIEnv* env) {
    const dravel::LocalFrame frame(env, kCheckReferences);
    // Each step's object, or null once one failed: every call that may throw is checked before the next.
    const auto made = [env](auto object) { return env->ExceptionCheck() == JNI_TRUE ? nullptr : object; };
    const jclass threads = env->FindClass("java/lang/Thread");
    const jmethodID all = threads == nullptr ? nullptr : env->GetStaticMethodID(threads, "getAllStackTraces", "()Ljava/util/Map;");
    const jmethodID current =
        all == nullptr ? nullptr : env->GetStaticMethodID(threads, "currentThread", "()Ljava/lang/Thread;");
    const jmethodID daemon = current == nullptr ? nullptr : env->GetMethodID(threads, "isDaemon", "()Z");
    const jmethodID name = daemon == nullptr ? nullptr : env->GetMethodID(threads, "getName", "()Ljava/lang/String;");
    // Needed in the loop to leave out the calling thread.
    const jobject self = name == nullptr ? nullptr : made(env->CallStaticObjectMethodA(threads, current, nullptr));
    const jobject traces = self == nullptr ? nullptr : made(env->CallStaticObjectMethodA(threads, all, nullptr));
    const jobject keys = traces == nullptr ? nullptr : made(callObject(env, traces, "keySet", "()Ljava/util/Set;", nullptr));
    const auto array = static_cast<jobjectArray>(
        keys == nullptr ? nullptr : made(callObject(env, keys, "toArray", "()[Ljava/lang/Object;", nullptr)));
    std::string names;
    // A chain that broke off gives no array, hence no turns of the loop and an empty result.
    const jsize count = array == nullptr ? 0 : env->GetArrayLength(array);
    for (jsize index = 0; index < count; ++index) {
        const jobject thread = env->GetObjectArrayElement(array, index);
        // Two references to one object may differ in value, so they are compared through JNI and
        // not with ==.
        if (thread == nullptr || env->IsSameObject(thread, self) == JNI_TRUE) {
            continue;
        }
        const jboolean isDaemon = env->CallBooleanMethodA(thread, daemon, nullptr);
        // The pending exception is tested first: if isDaemon threw, its result means nothing and
        // getName must not be called.
        const auto named = static_cast<jstring>(
            env->ExceptionCheck() == JNI_TRUE || isDaemon == JNI_TRUE ? nullptr
                                                                      : made(env->CallObjectMethodA(thread, name, nullptr)));
        if (named != nullptr) {
            // Two threads named a and b give "a", "b".
            names += (names.empty() ? "\"" : ", \"") + utf8Of(env, named) + "\"";
        }
        // A thread whose calls threw is passed over, and the next one starts with nothing pending.
        env->ExceptionClear();
        // Freed at each turn, so that these references don't pile up in the frame with the number
        // of threads.
        env->DeleteLocalRef(thread);
    }
    env->ExceptionClear();
    return names;
}

}  // namespace hostcheck
