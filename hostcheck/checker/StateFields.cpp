// The fields of the process's state that the checks compare, each a line of stateFields(): its reader, and
// what a broker meets once it changed.
#include "checker/StateFields.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fenv.h>
#include <locale.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "checker/Jvm.h"
#include "common/ResourceLimits.h"

extern char** environ;  // NOLINT(readability-redundant-declaration): POSIX declares it nowhere

namespace hostcheck {
namespace {

using Entries = ProcessState::Entries;
using Reading = ProcessState::Reading;

std::string hex(std::uintptr_t value) {
    std::ostringstream text;
    text << "0x" << std::hex << value;
    return text.str();
}

// glibc works out SIGRTMIN at run time, so real-time signals are named by their distance from it:
// with SIGRTMIN at 34, signal 40 is "SIGRTMIN+6". sigabbrev_np gives the name without its prefix
// ("TERM" for SIGTERM) and null for a number it does not know, which is then shown as a number.
std::string signalName(int signal) {
    if (signal >= SIGRTMIN && signal <= SIGRTMAX) {
        return signal == SIGRTMIN ? "SIGRTMIN" : "SIGRTMIN+" + std::to_string(signal - SIGRTMIN);
    }
    const char* const name = sigabbrev_np(signal);
    return name == nullptr ? "signal " + std::to_string(signal) : std::string("SIG") + name;
}

// The signals of the kernel's signal sets (1 to 64), but those the C library keeps for itself between the
// standard and the real-time ones, and SIGKILL and SIGSTOP, whose action nothing can change.
template <typename Use>
void eachSignal(Use use) {
    for (int signal = 1; signal <= SIGRTMAX; ++signal) {
        // With SIGRTMIN at 34 this passes over 32 and 33 and visits 1 to 31 and 34 upward, less
        // the two signals named here.
        if (signal != SIGKILL && signal != SIGSTOP && (signal < 32 || signal >= SIGRTMIN)) {
            use(signal);
        }
    }
}

// The kernel's record of a signal's action, read by the system call itself: the JVM's signal-chaining library
// (libjsig.so) answers sigaction with the handlers it keeps for chaining, not with those in place.
struct KernelAction {
    // The order of these members is the kernel's, not that of the C library's struct sigaction,
    // where the mask comes before the flags. The system call fills the struct by position, so
    // moving a member would make one value read as another.
    void (*function)(int);
    unsigned long flags;
    void (*restorer)();
    std::uint64_t mask;
};
// The kernel refuses the call when this size is not that of its own signal set: 64 signals at one
// bit each make 8 bytes.
constexpr unsigned long kKernelSignalSetBytes = 8;

// The folder of the JDK's libraries (lib/ above lib/server/libjvm.so), found by the JVM's own symbol.
const std::string& jdkLibraries() {
    // Worked out on first use and kept. It stays empty when the symbol or its file is not found,
    // and placeOf() then calls no handler the JDK's.
    static const std::string folder = [] {
        Dl_info info{};
        void* const jvm = dlsym(RTLD_DEFAULT, "JNI_CreateJavaVM");
        std::string path = jvm != nullptr && dladdr(jvm, &info) != 0 && info.dli_fname != nullptr ? info.dli_fname : "";
        // Each step cuts the last part of the path: /jdk/lib/server/libjvm.so becomes
        // /jdk/lib/server, then /jdk/lib.
        for (int up = 0; up < 2 && !path.empty(); ++up) {
            path.resize(path.rfind('/'));
        }
        // The closing slash keeps a sibling such as /jdk/lib64 from passing as a folder inside
        // /jdk/lib.
        return path.empty() ? path : path + "/";
    }();
    return folder;
}

// placeOf() writes these openings and installedByTheJdk() looks for them at the start of the
// words, so both must use the same constants.
constexpr std::string_view kJdkHandler = "the JDK's handler in ";
constexpr std::string_view kSanitizerHandler = "the sanitizer's handler in ";

// Where a handler lies: "libjvm.so+0x9a3f10", said to be the JDK's when it lies in the JDK's libraries.
std::string placeOf(void (*function)(int)) {
    Dl_info info{};
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the handler's address, to look it up
    const auto address = reinterpret_cast<std::uintptr_t>(function);
    // dladdr finds the loaded object that covers an address. It finds none for code generated at
    // run time, or for a library since unloaded, and the bare address is all there is to show.
    if (dladdr(reinterpret_cast<void*>(address), &info) == 0 || info.dli_fname == nullptr) {  // NOLINT(cppcoreguidelines-pro-type-reinterpret-cast,performance-no-int-to-ptr)
        return "an address in no loaded object (" + hex(address) + ")";
    }
    const std::string file = info.dli_fname;
    // The test for an empty folder matters: every path starts with the empty string, so without it
    // an unknown folder would make each handler the JDK's.
    const bool jdks = !jdkLibraries().empty() && file.rfind(jdkLibraries(), 0) == 0;
    // For a name without a slash rfind gives npos, and npos + 1 is 0, so the whole name is kept.
    const std::string name = file.substr(file.rfind('/') + 1);
    // A sanitizer's runtime, preloaded into a test build's JVM, installs handlers as its threads start.
    const bool sanitizers = name.rfind("libtsan.so", 0) == 0 || name.rfind("libasan.so", 0) == 0;
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the object's base, as an integer
    const std::uintptr_t offset = address - reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    const std::string_view whose = jdks ? kJdkHandler : sanitizers ? kSanitizerHandler : std::string_view("handler in ");
    // The offset counts from the object's load address, so it stays the same from run to run while
    // the address itself moves, and it can be looked up in the library's symbols.
    return std::string(whose) + name + "+" + hex(offset);
}

// signals() opens the words of an unhandled signal with this, and installedByTheJdk() recognizes
// them by it.
constexpr std::string_view kDefaultAction = "the default action";

// The JDK's libraries install handlers of their own as Java code first needs them (libnet's for interrupting
// a blocked thread, say): a broker's JVM does the same. So does a sanitizer's runtime in a test build's JVM.
bool installedByTheJdk(const std::string& before, const std::string& after) {
    // Only openings are compared, as flags and mask follow in the words. From "the default action,
    // no flags" to "the JDK's handler in libnet.so+0x..." is excused; the same handler in place of
    // "ignored" or of another handler is reported, and so is a JDK handler that gives way to the
    // host's.
    return before.rfind(kDefaultAction, 0) == 0 &&
           (after.rfind(kJdkHandler, 0) == 0 || after.rfind(kSanitizerHandler, 0) == 0);
}

std::string flagsOf(unsigned long flags) {
    constexpr std::array<std::pair<unsigned long, const char*>, 7> kFlags{{{SA_SIGINFO, "SA_SIGINFO"},
                                                                         {SA_ONSTACK, "SA_ONSTACK"},
                                                                         {SA_RESTART, "SA_RESTART"},
                                                                         {SA_NODEFER, "SA_NODEFER"},
                                                                         {SA_RESETHAND, "SA_RESETHAND"},
                                                                         {SA_NOCLDSTOP, "SA_NOCLDSTOP"},
                                                                         {SA_NOCLDWAIT, "SA_NOCLDWAIT"}}};
    constexpr unsigned long kRestorer = 0x04000000;  // set by the C library on every action: not the host's
    std::string words;
    flags &= ~kRestorer;
    for (const auto& [flag, name] : kFlags) {
        if ((flags & flag) != 0) {
            words += (words.empty() ? "" : "|") + std::string(name);
            // Each named bit is taken out, so what remains after the loop has no name here and is
            // shown in hex; a change in such a bit is then seen too.
            flags &= ~flag;
        }
    }
    if (flags != 0) {
        words += (words.empty() ? "" : "|") + hex(flags);
    }
    return words.empty() ? "no flags" : words;
}

Reading signals() {
    Entries entries;
    eachSignal([&](int signal) {
        // The null new action makes the call a pure query, so reading leaves the signal as it is.
        KernelAction action{};
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): the system call's own interface
        if (syscall(SYS_rt_sigaction, signal, nullptr, &action, kKernelSignalSetBytes) != 0) {
            // A signal the kernel gives no answer for has no entry; the other signals are still
            // compared.
            return;
        }
        // SIG_DFL and SIG_IGN are special values, not addresses of functions, so they are sorted
        // out before placeOf() looks anything up.
        std::string words = action.function == SIG_DFL   ? std::string(kDefaultAction)
                            : action.function == SIG_IGN ? "ignored"
                                                         : placeOf(action.function);
        words += ", " + flagsOf(action.flags);
        // Bit n - 1 stands for signal n: a handler that blocks just SIGTERM, 15, shows 0x4000.
        if (action.mask != 0) {
            words += ", blocking mask " + hex(action.mask);
        }
        entries[signalName(signal)] = words;
    });
    return entries;
}

Reading signalMask() {
    sigset_t blocked;
    sigemptyset(&blocked);
    // With a null set the first argument has no effect, and the call just copies out the mask of
    // the calling thread.
    pthread_sigmask(SIG_BLOCK, nullptr, &blocked);
    std::string names;
    eachSignal([&](int signal) {
        if (sigismember(&blocked, signal) == 1) {
            names += (names.empty() ? "" : ", ") + signalName(signal);
        }
    });
    // The whole mask is one entry, so a single signal added shows as the full list before and
    // after.
    return Entries{{"blocked", names.empty() ? "none" : names}};
}

Reading signalStack() {
    stack_t stack{};
    // A null new stack makes this a query; the stack in use is not touched.
    if (sigaltstack(nullptr, &stack) != 0) {
        return std::nullopt;
    }
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the stack's address, as words
    const std::string where = std::to_string(stack.ss_size) + " bytes at " + hex(reinterpret_cast<std::uintptr_t>(stack.ss_sp));
    // With SS_DISABLE set, address and size describe no stack in use, so they are left out of the
    // words and cannot show as a change.
    return Entries{{"stack", (stack.ss_flags & SS_DISABLE) != 0 ? "none" : where}};
}

// A line of /proc/self/status, its value; none where there is no such file or line.
std::optional<std::string> status(const std::string& name) {
    std::ifstream file("/proc/self/status");
    std::string line;
    while (std::getline(file, line)) {
        // The colon is part of the match, so a line whose name merely begins the same way is
        // passed over. "Umask:", a tab and "0022" give "0022"; a line with nothing behind the
        // colon gives an empty text, which is not the same as no line.
        if (line.rfind(name + ":", 0) == 0) {
            const std::size_t value = line.find_first_not_of(" \t", name.size() + 1);
            return value == std::string::npos ? std::string() : line.substr(value);
        }
    }
    return std::nullopt;
}

Reading fileMask() {
    // The umask call returns the mask only by setting another, which would show for a moment to
    // the other threads that create files. The status file tells it without a change; where it has
    // no such line, the field counts as unread.
    const std::optional<std::string> mask = status("Umask");
    if (!mask) {
        return std::nullopt;
    }
    return Entries{{"umask", *mask}};
}

Reading workingFolder() {
    std::array<char, PATH_MAX> path{};
    if (getcwd(path.data(), path.size()) != nullptr) {
        return Entries{{"folder", path.data()}};
    }
    // A failure becomes words, not an empty reading, so a working folder that is removed during a
    // check shows as a change. getcwd reports that case as ENOENT.
    return Entries{{"folder", errno == ENOENT ? "a folder since removed" : std::string("unknown: ") + std::strerror(errno)}};
}

Reading limits() { return resourceLimits(); }

Reading floatingPoint() {
    constexpr std::array<std::pair<int, const char*>, 4> kRoundings{
        {{FE_TONEAREST, "to nearest"}, {FE_UPWARD, "upward"}, {FE_DOWNWARD, "downward"}, {FE_TOWARDZERO, "toward zero"}}};
    constexpr std::array<std::pair<int, const char*>, 5> kExceptions{{{FE_DIVBYZERO, "division by zero"},
                                                                     {FE_INVALID, "invalid"},
                                                                     {FE_OVERFLOW, "overflow"},
                                                                     {FE_UNDERFLOW, "underflow"},
                                                                     {FE_INEXACT, "inexact"}}};
    const int rounding = fegetround();
    // The number stays when none of the four modes matches, so an unfamiliar mode still compares
    // as different.
    std::string roundingWords = "mode " + std::to_string(rounding);
    for (const auto& [mode, name] : kRoundings) {
        if (mode == rounding) {
            roundingWords = name;
        }
    }
    // This asks which exceptions trap, not which have been raised: raised flags change with
    // ordinary arithmetic and would show as false changes.
    const int trapping = fegetexcept();
    std::string traps;
    for (const auto& [exception, name] : kExceptions) {
        if ((trapping & exception) != 0) {
            traps += (traps.empty() ? "" : ", ") + std::string(name);
        }
    }
    Entries entries{{"rounding", roundingWords}, {"exceptions that trap", traps.empty() ? "none" : traps}};
#if defined(__x86_64__)
    // Also what fenv.h does not name: flush-to-zero, denormals-are-zero and the x87 unit's precision. The
    // exception flags, which arithmetic sets, are left out.
    constexpr unsigned kMxcsrFlags = 0x3F;
    // The low six bits are sticky flags. The usual 0x1f80 becomes 0x1fa0 once an inexact result
    // such as 1.0/3.0 has set one of them, and the mask brings both to 0x1f80.
    entries["SSE control (MXCSR)"] = hex(__builtin_ia32_stmxcsr() & ~kMxcsrFlags);
    std::uint16_t x87 = 0;
    // fnstcw stores the control word and alters nothing in the unit.
    asm volatile("fnstcw %0" : "=m"(x87));  // NOLINT(hicpp-no-assembler)
    entries["x87 control word"] = hex(x87);
#endif
    return entries;
}

Reading locale() {
    // A null locale asks without setting. When the categories differ, glibc answers with a text
    // that names each one, so a change in a single category shows too.
    const char* const global = setlocale(LC_ALL, nullptr);
    return Entries{{"the process's", global == nullptr ? "unknown" : global},
                   {"the calling thread's", uselocale(nullptr) == LC_GLOBAL_LOCALE ? "the process's" : "one of its own"}};
}

Reading environment() {
    Entries entries;
    // environ itself is null after clearenv(), so it is tested before the first variable is read.
    for (char** variable = environ; variable != nullptr && *variable != nullptr; ++variable) {  // NOLINT(cppcoreguidelines-pro-bounds-pointer-arithmetic)
        const std::string text = *variable;
        // The first equals sign divides name from value: A=b=c is the entry A with "b=c". The
        // quotes set an empty value, shown as "", apart from a text with no equals sign at all.
        const std::size_t equals = text.find('=');
        entries[text.substr(0, equals)] = equals == std::string::npos ? "" : "\"" + text.substr(equals + 1) + "\"";
    }
    return entries;
}

Reading affinity() {
    cpu_set_t set;
    CPU_ZERO(&set);
    // 0 stands for the calling thread. The call fails when the kernel's processor mask does not
    // fit in cpu_set_t, and the field then counts as unread.
    if (sched_getaffinity(0, sizeof set, &set) != 0) {
        return std::nullopt;
    }
    std::string words;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &set) == 0) {  // NOLINT(hicpp-signed-bitwise)
            continue;
        }
        // Finds the end of a run of neighbours, so that many processors stay readable: 0, 1, 2, 3
        // and 8 become "0-3,8".
        int last = cpu;
        while (last + 1 < CPU_SETSIZE && CPU_ISSET(last + 1, &set) != 0) {  // NOLINT(hicpp-signed-bitwise)
            ++last;
        }
        words += (words.empty() ? "" : ",") + std::to_string(cpu) + (last > cpu ? "-" + std::to_string(last) : "");
        // The run is written, so the loop goes on behind it.
        cpu = last;
    }
    return Entries{{"processors", words}};
}

Reading scheduling() {
    constexpr std::array<std::pair<int, const char*>, 5> kPolicies{{{SCHED_OTHER, "SCHED_OTHER"},
                                                                   {SCHED_FIFO, "SCHED_FIFO"},
                                                                   {SCHED_RR, "SCHED_RR"},
                                                                   {SCHED_BATCH, "SCHED_BATCH"},
                                                                   {SCHED_IDLE, "SCHED_IDLE"}}};
    const int policy = sched_getscheduler(0);
    std::string policyWords = "policy " + std::to_string(policy);
    for (const auto& [each, name] : kPolicies) {
        // The kernel adds the reset-on-fork bit to the policy number. It is taken off to find the
        // name and then written behind it, as in "SCHED_FIFO|SCHED_RESET_ON_FORK". A policy in
        // none of the rows keeps its number.
        if ((policy & ~SCHED_RESET_ON_FORK) == each) {
            policyWords = std::string(name) + ((policy & SCHED_RESET_ON_FORK) != 0 ? "|SCHED_RESET_ON_FORK" : "");
        }
    }
    sched_param parameters{};
    sched_getparam(0, &parameters);
    // -1 is a valid nice value as well as the sign of failure, so only errno, cleared beforehand,
    // tells the two apart.
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, 0);  // the calling thread's, on Linux
    return Entries{{"policy", policyWords},
                   {"priority", std::to_string(parameters.sched_priority)},
                   {"nice", errno == 0 ? std::to_string(nice) : "unknown"}};
}

Reading dumpable() {
    const int value = prctl(PR_GET_DUMPABLE);  // NOLINT(cppcoreguidelines-pro-type-vararg)
    // A failed call gives a word of its own, so the field is still compared and does not count as
    // unread.
    return Entries{{"dumpable", value < 0 ? "unknown" : value == 0 ? "no" : "yes"}};
}

Reading noNewPrivileges() {
    // The kernel rejects this query unless the unused arguments are zero. Once on, the setting
    // cannot be turned off again, so the one change to expect is from off to on.
    const int value = prctl(PR_GET_NO_NEW_PRIVS, 0, 0, 0, 0);  // NOLINT(cppcoreguidelines-pro-type-vararg)
    return Entries{{"no new privileges", value < 0 ? "unknown" : value == 0 ? "off" : "on"}};
}

// The descriptors open now, each with its file and the file's inode, so that one closed and opened again on
// another file shows. What lies in /proc and /sys is left out: the JVM reads such files for a moment at
// times, from threads of its own.
Reading descriptors() {
    DIR* const folder = opendir("/proc/self/fd");
    if (folder == nullptr) {
        return std::nullopt;
    }
    Entries entries;
    while (const dirent* const entry = readdir(folder)) {
        const std::string name = entry->d_name;
        // The listing includes the descriptor that reads it, which is closed below and would look
        // like one lost by the next check. The two dot names are tested first because std::stoi
        // throws on a text that is no number.
        if (name == "." || name == ".." || std::stoi(name) == dirfd(folder)) {
            continue;
        }
        std::array<char, PATH_MAX> target{};
        // readlink adds no terminating zero, so the path is later built from the length it
        // returns.
        const ssize_t length = readlink(("/proc/self/fd/" + name).c_str(), target.data(), target.size() - 1);
        struct stat file {};
        // Other threads may close a descriptor between the listing and these calls; it is then
        // left out, and the rest are still read.
        if (length <= 0 || fstat(std::stoi(name), &file) != 0) {
            continue;
        }
        const std::string path(target.data(), static_cast<std::size_t>(length));
        if (path.rfind("/proc/", 0) == 0 || path.rfind("/sys/", 0) == 0) {
            continue;
        }
        // The number alone is the entry's name, so a descriptor reopened on another file is the
        // same entry with other words, not one lost and one new.
        entries["descriptor " + name] = path + " (inode " + std::to_string(file.st_ino) + ")";
    }
    closedir(folder);
    return entries;
}

Reading jvmWarnings() {
    Entries entries;
    for (const std::string& signal : Jvm::signalWarnings()) {
        // The words are the same for each signal, so this field can differ only by an entry that
        // comes or goes, and a new warning is found because its row sets newEntries.
        entries[signal] = "the JVM warned that its handler was replaced";
    }
    return entries;
}

// The {jdk} in this text is replaced by withJdk() when a change is written out, as the JDK's path
// is not known to the table.
constexpr const char* kSignalAdvice =
    "preload the JVM's signal-chaining library in the broker's process (LD_PRELOAD={jdk}/lib/libjsig.so), which "
    "keeps the JVM's handlers in place and calls the host's behind them, or set the host's option that leaves "
    "signal handlers alone";

}  // namespace

// The order of the rows matters. ProcessState pairs its readings with them by position, and
// jvm-warnings, which repeats signals, has to stand after it: within one check, a signal's change
// must be in reported_ before the warning about the same signal is looked up there. The table is
// built on the first call and stays the same for the life of the process.
const std::vector<StateField>& stateFields() {
    // Static, so that the text behind c_str() lives as long as the table made from it.
    static const std::string signalBroker =
        std::string("a broker's JVM, which handles these signals itself, would crash or hang at its next null "
                    "check, stack overflow or safepoint, or end on SIGTERM, SIGINT or SIGHUP without its shutdown "
                    "hooks, and Java code that waits for a process or a signal would miss it; ") +
        kSignalAdvice;
    static const std::string warningBroker =
        std::string("the JVM found a handler of its replaced (its words are shown under this line): a broker's JVM "
                    "would crash or hang at its next null check, stack overflow or safepoint; ") +
        kSignalAdvice;
    // The values behind the broker's text are newEntries, jvmsOwn, repeats and perThread, in that
    // order. Only descriptors turns newEntries off, since a running JVM opens files of its own,
    // and just those held at the first reading are followed. A row ending in a fourth value of
    // true is read again by ofThisThread(); its reader must ask about the calling thread.
    static const std::vector<StateField> fields = {
        {"signals", "the signals' actions", signals, signalBroker.c_str(), true, installedByTheJdk},
        {"jvm-warnings", "the JVM's warnings of a replaced handler", jvmWarnings, warningBroker.c_str(), true, nullptr,
         "signals"},
        {"signal-mask", "the signals the calling thread blocks", signalMask,
         "the broker's JVM would die at the next null check or stack overflow on that thread (a blocked SIGSEGV, "
         "SIGBUS, SIGFPE or SIGILL ends the process with no crash log), or never take a signal it waits for",
         true, nullptr, nullptr, true},
        {"signal-stack", "the calling thread's alternate signal stack", signalStack,
         "the broker's JVM would take that thread's signals on a stack the host chose, which may be gone", true, nullptr, nullptr, true},
        {"umask", "the file mode mask", fileMask,
         "the broker's files would be made with other permissions (with 0777, none at all)", true},
        {"working-folder", "the working folder", workingFolder,
         "the broker's relative paths would lead elsewhere (its relative opens fail)", true},
        {"limits", "the resource limits", limits,
         "the broker would meet a limit it did not set (with a lower RLIMIT_NOFILE, it runs out of descriptors)",
         true},
        {"floating-point", "the calling thread's floating-point environment", floatingPoint,
         "Java's arithmetic on that thread would change: an exception that traps makes 1.0/0.0 throw "
         "ArithmeticException, another rounding makes 1.0/3.0 0.33333333333333337",
         true, nullptr, nullptr, true},
        {"locale", "the C library's locale", locale,
         "the broker's C library would format and read numbers and text otherwise (a decimal comma, say)", true},
        {"environment", "the environment", environment,
         "the broker, and every process it starts, would see another environment", true},
        {"affinity", "the calling thread's processors", affinity,
         "the broker's thread would run on other processors than it was given", true, nullptr, nullptr, true},
        {"scheduling", "the calling thread's scheduling", scheduling,
         "the broker's thread would be scheduled otherwise than it was started", true, nullptr, nullptr, true},
        {"dumpable", "whether the process is dumpable", dumpable,
         "the broker's process would dump core, or could be traced by its user, otherwise than it was started",
         true},
        {"no-new-privileges", "whether the process may gain privileges", noNewPrivileges,
         "the broker's process and every program it starts would run without the privileges their files grant",
         true},
        {"descriptors", "the descriptors the JVM holds", descriptors,
         "the broker's JVM would read or write a descriptor it no longer holds, or one that is now another file",
         false},
    };
    return fields;
}

}  // namespace hostcheck
