// What the hostile host's keys that then answer as the sound host does leave in the process (Hostile.h): a
// leak of each kind a broker would suffer, a replaced signal handler.
#include <dlfcn.h>
#include <fcntl.h>
#include <jni.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>
#include <utility>

#include "Hostile.h"

namespace otherhost::hostile {
namespace {

constexpr std::size_t kBlock = 64 * 1024;

// The last block leak300 left, where the compiler must assume it is read: the leak is not optimised away.
void* volatile lastKept = nullptr;

void leak300() {
    constexpr std::size_t kLeaked = 300;
    void* const block = std::malloc(kLeaked);
    if (block != nullptr) {
        std::memset(block, 0x5A, kLeaked);
    }
    lastKept = block;  // never freed
}

void touch() {
    constexpr std::size_t kRegion = std::size_t{1} << 30;
    static char* const region = static_cast<char*>(
        mmap(nullptr, kRegion, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0));
    static std::atomic<std::size_t> touched{0};
    const std::size_t at = touched.fetch_add(kBlock);
    if (region != MAP_FAILED && at + kBlock <= kRegion) {
        std::memset(region + at, 0x5A, kBlock);
    }
}

void map() { (void)mmap(nullptr, kBlock, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0); }

void reserve() { (void)mmap(nullptr, kBlock, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0); }

void descriptor() { (void)open("/dev/null", O_RDONLY | O_CLOEXEC); }  // NOLINT(cppcoreguidelines-pro-type-vararg)

void thread() {
    std::thread([] {
        for (;;) {
            pause();
        }
    }).detach();
}

void globalRef() {
    using CreatedVms = jint(JNICALL*)(JavaVM**, jsize, jsize*);
    const auto created = reinterpret_cast<CreatedVms>(dlsym(RTLD_DEFAULT, "JNI_GetCreatedJavaVMs"));
    JavaVM* vm = nullptr;
    jsize count = 0;
    JNIEnv* env = nullptr;
    if (created == nullptr || created(&vm, 1, &count) != JNI_OK || count != 1 ||
        vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) {
        return;
    }
    const jbyteArray bytes = env->NewByteArray(static_cast<jsize>(kBlock));
    if (bytes != nullptr) {
        env->NewGlobalRef(bytes);  // never deleted
        env->DeleteLocalRef(bytes);
    }
}

// The handler sigsegv installs, and the one it replaced, to which it hands every signal on.
struct sigaction replaced {};

void handOn(int signal, siginfo_t* info, void* context) {
    if ((replaced.sa_flags & SA_SIGINFO) != 0) {
        replaced.sa_sigaction(signal, info, context);
    } else if (replaced.sa_handler != SIG_DFL && replaced.sa_handler != SIG_IGN) {
        replaced.sa_handler(signal);
    } else {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
}

// Puts handOn in place of the SIGSEGV handler, once.
bool replaceSigsegv() {
    static std::atomic<bool> replacedOnce{false};
    if (replacedOnce.exchange(true)) {
        return false;
    }
    struct sigaction own {};
    own.sa_sigaction = handOn;
    own.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESTART;
    sigemptyset(&own.sa_mask);
    sigaction(SIGSEGV, &own, &replaced);
    return true;
}

void sigsegv() { replaceSigsegv(); }

// As a runtime of its own does (Go's, say): the kernel's action changed directly, past libc and any library
// preloaded in front of it; the JVM's flags and return trampoline kept, only the handler changed.
void sigsegvRaw() {
    struct KernelAction {
        void (*function)(int, siginfo_t*, void*);
        unsigned long flags;
        std::array<std::uintptr_t, 6> rest;
    };
    constexpr unsigned long kSignalSetBytes = 8;
    static std::atomic<bool> replacedOnce{false};
    KernelAction action{};
    if (replacedOnce.exchange(true) || syscall(SYS_rt_sigaction, SIGSEGV, nullptr, &action, kSignalSetBytes) != 0) {
        return;
    }
    replaced.sa_sigaction = action.function;
    replaced.sa_flags = SA_SIGINFO;
    action.function = handOn;
    syscall(SYS_rt_sigaction, SIGSEGV, &action, nullptr, kSignalSetBytes);
}

void sigsegvBriefly() {
    if (replaceSigsegv()) {
        sleep(1);  // through several of the JVM's periodic checks
        sigaction(SIGSEGV, &replaced, nullptr);
    }
}

constexpr std::array<std::pair<std::string_view, void (*)()>, 10> kEffects{{
    {"leak300", leak300},
    {"touch", touch},
    {"map", map},
    {"reserve", reserve},
    {"descriptor", descriptor},
    {"thread", thread},
    {"global-ref", globalRef},
    {"sigsegv", sigsegv},
    {"sigsegv-raw", sigsegvRaw},
    {"sigsegv-briefly", sigsegvBriefly},
}};

}  // namespace

bool affect(std::string_view key) {
    for (const auto& [name, effect] : kEffects) {
        if (key == name) {
            effect();
            return true;
        }
    }
    return false;
}

}  // namespace otherhost::hostile
