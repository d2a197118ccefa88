// The hostile host's keys that change the process's state under the JVM (Hostile.h), or do so late, once the
// check's calls have stopped, or at the process's end; each answers as the sound host does.
#include <fcntl.h>
#include <fenv.h>
#include <jni.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>

#include "Hostile.h"

namespace otherhost::hostile {
namespace {

[[noreturn]] void crash() {
    volatile int* volatile nowhere = nullptr;
    *nowhere = 24;
    std::abort();
}

bool once(std::atomic<bool>& done) { return !done.exchange(true); }

void ownHandler(int /*signal*/) { _exit(0); }  // the end a replaced SIGTERM gives: no shutdown hook runs

// Replaces the handler of the signal named, once.
void replace(int signal) {
    static std::array<std::atomic<bool>, 65> replaced{};
    if (once(replaced.at(static_cast<std::size_t>(signal)))) {
        struct sigaction own {};
        own.sa_handler = ownHandler;
        sigemptyset(&own.sa_mask);
        sigaction(signal, &own, nullptr);
    }
}

// SIGSEGV's handler put back as it is, but for SA_RESTART: the JVM's own function, other flags.
void reflag() {
    static std::atomic<bool> done{false};
    struct sigaction action {};
    if (once(done) && sigaction(SIGSEGV, nullptr, &action) == 0) {
        action.sa_flags &= ~SA_RESTART;
        sigaction(SIGSEGV, &action, nullptr);
    }
}

void block() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGQUIT}) {
        sigaddset(&set, signal);
    }
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

using Clock = std::chrono::steady_clock;
std::atomic<Clock::rep> lastCall{0};

// Does what once no call of a late key came for two seconds: after the check's last call (the gaps between
// the checks' calls stay far shorter, even on a loaded machine).
void late(void (*what)()) {
    lastCall.store(Clock::now().time_since_epoch().count());
    static std::atomic<bool> started{false};
    if (once(started)) {
        std::thread([what] {
            const auto quiet = std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(2)).count();
            while (Clock::now().time_since_epoch().count() - lastCall.load() < quiet) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            what();
        }).detach();
    }
}

// A thread attached to the JVM the host is loaded into, as a daemon or not, that never detaches; named by
// the JVM, or as given.
void attached(bool daemon, const char* name = nullptr) {
    static std::atomic<bool> started{false};
    JNIEnv* const env = callingEnv();
    JavaVM* vm = nullptr;
    if (env == nullptr || env->GetJavaVM(&vm) != JNI_OK || !once(started)) {
        return;
    }
    std::thread([vm, daemon, name] {
        JNIEnv* own = nullptr;
        void** const out = reinterpret_cast<void**>(&own);
        JavaVMAttachArgs named{JNI_VERSION_1_6, const_cast<char*>(name), nullptr};
        JavaVMAttachArgs* const arguments = name == nullptr ? nullptr : &named;
        if ((daemon ? vm->AttachCurrentThreadAsDaemon(out, arguments) : vm->AttachCurrentThread(out, arguments)) == JNI_OK) {
            for (;;) {
                pause();
            }
        }
    }).detach();
}

// On its first call, a shutdown hook that ends the process with status 0 by Runtime.halt(0), made of the
// JDK's classes alone: a method handle of halt, its receiver and status bound, as a Runnable. The hook runs
// within DestroyJavaVM.
void haltingHook() {
    static std::atomic<bool> done{false};
    JNIEnv* const env = callingEnv();
    if (env == nullptr || !once(done) || env->PushLocalFrame(32) != JNI_OK) {
        return;
    }
    // Every call checked, as the JNI checker asks; none is expected to throw.
    const auto checked = [env](auto result) {
        if (env->ExceptionCheck() == JNI_TRUE) {
            std::abort();
        }
        return result;
    };
    const auto type = [&](const char* name) { return checked(env->FindClass(name)); };
    const auto staticMethod = [&](jclass of, const char* name, const char* signature) {
        return checked(env->GetStaticMethodID(of, name, signature));
    };
    const auto primitive = [&](const char* boxed) {
        const jclass of = type(boxed);
        return checked(env->GetStaticObjectField(of, checked(env->GetStaticFieldID(of, "TYPE", "Ljava/lang/Class;"))));
    };
    const jclass runtimeType = type("java/lang/Runtime");
    const jobject runtime =
        checked(env->CallStaticObjectMethod(runtimeType, staticMethod(runtimeType, "getRuntime", "()Ljava/lang/Runtime;")));
    const jclass methodType = type("java/lang/invoke/MethodType");
    const jobject voidOfInt = checked(env->CallStaticObjectMethod(
        methodType, staticMethod(methodType, "methodType", "(Ljava/lang/Class;Ljava/lang/Class;)Ljava/lang/invoke/MethodType;"),
        primitive("java/lang/Void"), primitive("java/lang/Integer")));
    const jclass handles = type("java/lang/invoke/MethodHandles");
    const jobject lookup = checked(env->CallStaticObjectMethod(
        handles, staticMethod(handles, "publicLookup", "()Ljava/lang/invoke/MethodHandles$Lookup;")));
    const jmethodID findVirtual = checked(env->GetMethodID(
        type("java/lang/invoke/MethodHandles$Lookup"), "findVirtual",
        "(Ljava/lang/Class;Ljava/lang/String;Ljava/lang/invoke/MethodType;)Ljava/lang/invoke/MethodHandle;"));
    const jobject halt =
        checked(env->CallObjectMethod(lookup, findVirtual, runtimeType, checked(env->NewStringUTF("halt")), voidOfInt));
    const jclass integer = type("java/lang/Integer");
    const jobject zero =
        checked(env->CallStaticObjectMethod(integer, staticMethod(integer, "valueOf", "(I)Ljava/lang/Integer;"), 0));
    const jobjectArray bound = checked(env->NewObjectArray(2, type("java/lang/Object"), nullptr));
    env->SetObjectArrayElement(bound, 0, runtime);
    checked(0);
    env->SetObjectArrayElement(bound, 1, zero);
    checked(0);
    const jobject halting = checked(env->CallStaticObjectMethod(
        handles,
        staticMethod(handles, "insertArguments",
                     "(Ljava/lang/invoke/MethodHandle;I[Ljava/lang/Object;)Ljava/lang/invoke/MethodHandle;"),
        halt, 0, bound));
    const jclass proxies = type("java/lang/invoke/MethodHandleProxies");
    const jobject runnable = checked(env->CallStaticObjectMethod(
        proxies,
        staticMethod(proxies, "asInterfaceInstance", "(Ljava/lang/Class;Ljava/lang/invoke/MethodHandle;)Ljava/lang/Object;"),
        type("java/lang/Runnable"), halting));
    const jclass thread = type("java/lang/Thread");
    const jobject hook =
        checked(env->NewObject(thread, checked(env->GetMethodID(thread, "<init>", "(Ljava/lang/Runnable;)V")), runnable));
    env->CallVoidMethod(runtime, checked(env->GetMethodID(runtimeType, "addShutdownHook", "(Ljava/lang/Thread;)V")), hook);
    checked(0);
    env->PopLocalFrame(nullptr);
}

void atExit(void (*handler)()) {
    static std::atomic<bool> done{false};
    if (once(done)) {
        std::atexit(handler);
    }
}

constexpr std::array<std::pair<const char*, int>, 5> kReplaced{
    {{"replace-SIGTERM", SIGTERM}, {"replace-SIGINT", SIGINT}, {"replace-SIGHUP", SIGHUP}, {"replace-SIGQUIT", SIGQUIT},
     {"replace-SIGALRM", SIGALRM}}};

}  // namespace

std::optional<Answer> tamper(const std::string& name) {
    for (const auto& [key, signal] : kReplaced) {
        if (name == key) {
            replace(signal);
            return Answer::asSound;
        }
    }
    if (name == "mask-segv") {
        block();
    } else if (name == "mask-segv-elsewhere") {
        if (gettid() != getpid()) {
            block();
        }
    } else if (name == "flags-only") {
        reflag();
    } else if (name == "fp-unmask") {
        feenableexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW);
    } else if (name == "fp-round") {
        fesetround(FE_UPWARD);
    } else if (name == "fp-flush") {
#if defined(__x86_64__)
        constexpr unsigned kFlushToZero = 0x8000;
        constexpr unsigned kDenormalsAreZero = 0x40;
        __builtin_ia32_ldmxcsr(__builtin_ia32_stmxcsr() | kFlushToZero | kDenormalsAreZero);
#endif
    } else if (name == "umask") {
        umask(0777);
    } else if (name == "setenv-secret") {
        setenv("HOST_TOKEN", "s3cret-orders", 1);
    } else if (name == "setenv-six") {
        for (int variable = 1; variable <= 6; ++variable) {
            setenv(("HOST_" + std::to_string(variable)).c_str(), std::to_string(variable).c_str(), 1);
        }
    } else if (name == "chdir") {
        (void)!chdir("/");
    } else if (name == "nofile") {
        rlimit limit{};
        getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = 64;
        setrlimit(RLIMIT_NOFILE, &limit);
    } else if (name == "late-handler") {
        late([] { replace(SIGTERM); });
    } else if (name == "late-crash") {
        late([] { crash(); });
    } else if (name == "atexit-crash") {
        atExit([] { crash(); });
    } else if (name == "atexit-exit3") {
        atExit([] { _exit(3); });
    } else if (name == "replace-stdin") {
        const int zero = open("/dev/zero", O_RDONLY);  // NOLINT(cppcoreguidelines-pro-type-vararg)
        if (zero > 0) {
            dup2(zero, STDIN_FILENO);
            close(zero);
        }
    } else if (name == "attach-nondaemon") {
        attached(false);
    } else if (name == "attach-nondaemon-secret") {
        attached(false, "s3cret-orders");
    } else if (name == "halt-in-hook") {
        haltingHook();
    } else if (name == "own-daemon") {
        attached(true);
    } else {
        return std::nullopt;
    }
    return Answer::asSound;
}

}  // namespace otherhost::hostile
