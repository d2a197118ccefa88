#include "checker/JvmSignals.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdint>

#include "checker/Jvm.h"

namespace hostcheck {
namespace {

// The signals HotSpot's signal-chaining documentation names as the JVM's; those it installs no handler for
// (with -Xrs, or on this platform) are not watched.
struct Named {
    int signal;
    const char* name;
};
constexpr std::array<Named, 12> kJvmSignals{{{SIGSEGV, "SIGSEGV"},
                                             {SIGBUS, "SIGBUS"},
                                             {SIGFPE, "SIGFPE"},
                                             {SIGILL, "SIGILL"},
                                             {SIGPIPE, "SIGPIPE"},
                                             {SIGXFSZ, "SIGXFSZ"},
                                             {SIGTRAP, "SIGTRAP"},
                                             {SIGUSR2, "SIGUSR2"},
                                             {SIGQUIT, "SIGQUIT"},
                                             {SIGHUP, "SIGHUP"},
                                             {SIGINT, "SIGINT"},
                                             {SIGTERM, "SIGTERM"}}};

// What the JVM prints when its periodic check (under -Xcheck:jni) finds one of its handlers replaced.
constexpr std::array<std::string_view, 2> kReplacedWarnings = {" handler modified!", " handler flags modified!"};

// The kernel's record of a signal's action: the handler first on every Linux this is built for; room to spare.
using Function = decltype(SIG_DFL);
struct KernelAction {
    Function function;
    unsigned long flags;
    std::array<std::uintptr_t, 6> rest;
};
constexpr unsigned long kKernelSignalSetBytes = 8;

// The action in place for the signal, past any sigaction that a preloaded library puts in front of libc's.
bool inPlace(int signal, KernelAction& action) {
    action = {};
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): the system call's own interface
    return syscall(SYS_rt_sigaction, signal, nullptr, &action, kKernelSignalSetBytes) == 0;
}

}  // namespace

JvmSignals::JvmSignals(std::string jdkHome) : jdkHome_(std::move(jdkHome)), warningsBefore_(Jvm::signalWarnings()) {
    for (const Named& each : kJvmSignals) {
        KernelAction action{};
        if (inPlace(each.signal, action) && action.function != SIG_DFL && action.function != SIG_IGN) {
            recorded_.push_back({each.signal, each.name, action.function, action.flags});
        }
    }
}

std::string JvmSignals::replaced() {
    std::string names;
    for (Handler& handler : recorded_) {
        KernelAction action{};
        if (inPlace(handler.signal, action) && (action.function != handler.function || action.flags != handler.flags)) {
            names += (names.empty() ? "" : ", ") + std::string(handler.name);
            handler.function = action.function;  // reported once, under the check it happened in
            handler.flags = action.flags;
        }
    }
    const int warnings = Jvm::signalWarnings();
    const bool warned = warnings != warningsBefore_;
    warningsBefore_ = warnings;
    if (names.empty() && !warned) {
        return "";
    }
    const std::string what = names.empty()
                                 ? "the JVM warned that a handler of a signal it relies on was replaced (its words are "
                                   "shown under this line)"
                                 : "the JVM's handler of " + names + " was replaced, while the JVM relies on it";
    return what + ": a broker's JVM would crash or hang at its next null check, stack overflow or safepoint; preload "
                  "the JVM's signal-chaining library in the broker's process (LD_PRELOAD=" +
           jdkHome_ + "/lib/libjsig.so), which keeps the JVM's handlers in place and calls the host's behind them, or "
                      "set the host's option that leaves signal handlers alone";
}

bool warnsOfReplacedHandler(std::string_view line) {
    if (line.rfind("Warning: ", 0) != 0) {
        return false;
    }
    for (const std::string_view warning : kReplacedWarnings) {
        if (line.find(warning) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace hostcheck
