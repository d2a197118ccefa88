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

// A thread attached to the JVM the host is loaded into, as a daemon or not, that never detaches.
void attached(bool daemon) {
    static std::atomic<bool> started{false};
    JNIEnv* const env = callingEnv();
    JavaVM* vm = nullptr;
    if (env == nullptr || env->GetJavaVM(&vm) != JNI_OK || !once(started)) {
        return;
    }
    std::thread([vm, daemon] {
        JNIEnv* own = nullptr;
        void** const out = reinterpret_cast<void**>(&own);
        if ((daemon ? vm->AttachCurrentThreadAsDaemon(out, nullptr) : vm->AttachCurrentThread(out, nullptr)) == JNI_OK) {
            for (;;) {
                pause();
            }
        }
    }).detach();
}

void atExit(void (*handler)()) {
    static std::atomic<bool> done{false};
    if (once(done)) {
        std::atexit(handler);
    }
}

constexpr std::array<std::pair<const char*, int>, 4> kReplaced{
    {{"replace-SIGTERM", SIGTERM}, {"replace-SIGINT", SIGINT}, {"replace-SIGHUP", SIGHUP}, {"replace-SIGQUIT", SIGQUIT}}};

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
    } else if (name == "umask") {
        umask(0777);
    } else if (name == "setenv-secret") {
        setenv("HOST_TOKEN", "s3cret-orders", 1);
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
    } else if (name == "own-daemon") {
        attached(true);
    } else {
        return std::nullopt;
    }
    return Answer::asSound;
}

}  // namespace otherhost::hostile
