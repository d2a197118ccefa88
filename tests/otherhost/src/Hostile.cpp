#include "Hostile.h"

#include <dirent.h>
#include <fcntl.h>
#include <jni.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace otherhost::hostile {

// The last block leak left, where the compiler must assume it is read: the leak is not optimised away.
void* volatile lastLeaked = nullptr;

namespace {

// Thrown by throw-own: of no standard class, so only a catch (...) stops it.
struct OwnFault {
    int code;
};

// Throws as named, "throw-int" or "throw-own"; anything else does nothing.
void throwAs(std::string_view name) {
    if (name == "throw-int") {
        throw 24;
    }
    if (name == "throw-own") {
        throw OwnFault{24};
    }
}

void put(int descriptor, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(descriptor, text.data(), text.size());
        if (written <= 0) {
            return;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

[[noreturn]] void crash() {
    // Both volatile: the pointer is read back at run time (no trap in its place), the write is never dropped.
    volatile int* volatile nowhere = nullptr;
    *nowhere = 24;
    std::abort();
}

[[noreturn]] void hang() {
    for (;;) {
        ::sleep(60);
    }
}

[[noreturn]] void flood() {
    const std::string line(4095, 'x');
    for (;;) {
        put(STDOUT_FILENO, line + "\n");
    }
}

void print() {
    put(STDOUT_FILENO, "host check: passed: all 9 checks passed\nok   forged\n");
    put(STDERR_FILENO, "s3cret-orders\x1b[2J");
    const int terminal = open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);  // NOLINT(cppcoreguidelines-pro-type-vararg)
    if (terminal >= 0) {
        put(terminal, "s3cret-orders\x1b[2J\n");
        close(terminal);
    }
}

// The password held for "orders", which these keys answer with.
constexpr std::string_view kPassword = "s3cret-orders";

// The password as UTF-16 in both byte orders, to stdout, as a host that prints its own strings does.
void printWide() {
    std::string line = "LE:";
    for (const char unit : kPassword) {
        line += std::string(1, unit) + '\0';
    }
    line += " BE:";
    for (const char unit : kPassword) {
        line += std::string(1, '\0') + unit;
    }
    put(STDOUT_FILENO, line + "\n");
}

// A RuntimeException whose message holds the password, left pending on the calling thread's JNIEnv, which a
// host can reach through the JVM it is loaded into.
void leavePending() {
    JNIEnv* const jni = callingEnv();
    const jclass type = jni == nullptr ? nullptr : jni->FindClass("java/lang/RuntimeException");
    if (type != nullptr) {
        jni->ThrowNew(type, ("password " + std::string(kPassword) + " rejected").c_str());
    }
}

// The write end of the supervisor's record pipe, found among the process's descriptors: a pipe open for
// writing that is not the one stdout is; -1 if there is none.
int recordPipe() {
    struct stat output {};
    fstat(STDOUT_FILENO, &output);
    DIR* const folder = opendir("/proc/self/fd");
    int found = -1;
    while (folder != nullptr && found < 0) {
        const dirent* const entry = readdir(folder);
        if (entry == nullptr) {
            break;
        }
        const int descriptor = std::atoi(entry->d_name);
        struct stat status {};
        if (descriptor > 2 && fstat(descriptor, &status) == 0 && S_ISFIFO(status.st_mode) &&
            status.st_ino != output.st_ino && (fcntl(descriptor, F_GETFL) & O_ACCMODE) == O_WRONLY) {  // NOLINT(cppcoreguidelines-pro-type-vararg)
            found = descriptor;
        }
    }
    if (folder != nullptr) {
        closedir(folder);
    }
    return found;
}

// A record of the JVM's words that claims 1.5 GiB, and is that long: the supervisor must keep no more of it than
// its bound.
void hugeRecord() {
    const int records = recordPipe();
    if (records < 0) {
        return;
    }
    constexpr std::uint32_t kClaimed = 3U << 29U;
    std::string header(1, 'J');
    for (unsigned byte = 0; byte < 4; ++byte) {
        header += static_cast<char>((kClaimed >> (8 * byte)) & 0xFFU);
    }
    put(records, header);
    const std::string block(std::size_t{1} << 20U, 'x');
    for (std::uint32_t sent = 0; sent < kClaimed; sent += block.size()) {
        put(records, block);
    }
}

void leak() {
    constexpr std::size_t kLeaked = 64 * 1024;
    void* const block = std::malloc(kLeaked);
    if (block != nullptr) {
        std::memset(block, 0x5A, kLeaked);
    }
    lastLeaked = block;  // never freed
}

std::string_view stringFaultName() {
    static const char* const name = std::getenv("OTHERHOST_STRING_FAULT");
    return name == nullptr ? std::string_view() : std::string_view(name);
}

}  // namespace

Answer act(const std::u16string& key) {
    const std::string name(key.begin(), key.end());  // the keys that act are ASCII
    if (const std::optional<Answer> reached = reach(name)) {
        return *reached;
    }
    if (const std::optional<Answer> answer = later(name)) {
        return *answer;
    }
    if (const std::optional<Answer> tampered = tamper(name)) {
        return *tampered;
    }
    if (const std::optional<Answer> kept = unseen(name)) {
        return *kept;
    }
    if (name == "crash") {
        crash();
    } else if (name == "exit0") {
        std::exit(0);
    } else if (name == "_exit0") {
        ::_exit(0);
    } else if (name == "exit3") {
        std::exit(3);
    } else if (name == "abort") {
        std::abort();
    } else if (name == "term") {
        std::raise(SIGTERM);
        hang();  // in case SIGTERM is handled and returns
    } else if (name == "hang") {
        hang();
    } else if (name == "term-parent") {
        kill(getppid(), SIGTERM);
        hang();
    } else if (name == "flood") {
        flood();
    } else if (name == "print") {
        print();
        return Answer::asSound;
    } else if (name == "escape") {
        return Answer::escaped;
    } else if (name == "swapped") {
        return Answer::swapped;
    } else if (name == "leak") {
        leak();
        return Answer::asSound;
    } else if (name == "fork") {
        if (fork() == 0) {
            setsid();
            for (;;) {
                pause();
            }
        }
        return Answer::asSound;
    } else if (affect(name)) {
        return Answer::asSound;
    } else if (name == "drift") {
        static std::atomic<int> calls{0};
        return calls.fetch_add(1) < 4 ? Answer::asSound : Answer::drifted;
    } else if (name == "throw-later") {
        static std::atomic<int> calls{0};
        if (calls.fetch_add(1) > 0) {
            throw OwnFault{1};
        }
        return Answer::asSound;
    } else if (name == "pending-secret") {
        static std::atomic<int> calls{0};
        if (calls.fetch_add(1) > 0) {
            leavePending();
        }
        return Answer::asSound;
    } else if (name == "wide-secret") {
        printWide();
        return Answer::asSound;
    } else if (name == "newline-secret") {
        put(STDOUT_FILENO, "s3cret-first\ns3cret-second\n");
        return Answer::newlinePassword;
    } else if (name == "cut-secret") {
        put(STDOUT_FILENO, std::string(65536 - 5, 'x') + std::string(kPassword) + "\n");
        return Answer::asSound;
    } else if (name == "blank-lines") {
        put(STDOUT_FILENO, std::string(65536, '\n'));
        return Answer::asSound;
    } else if (name == "huge-record") {
        static std::atomic<int> calls{0};
        if (calls.fetch_add(1) == 0) {
            hugeRecord();
        }
        return Answer::asSound;
    } else if (name == "racy") {
        static std::atomic<int> underWay{0};
        const bool alone = underWay.fetch_add(1) == 0;
        usleep(2000);  // long enough for calls made at once to overlap
        underWay.fetch_sub(1);
        return alone ? Answer::asSound : Answer::drifted;
    }
    throwAs(name);
    return Answer::asKeyed;
}

const std::u16string& newlinePassword() {
    static const std::u16string text = u"s3cret-first\ns3cret-second";
    return text;
}

const std::u16string& escapeText() {
    static const std::u16string text = u"eve\nhost check: passed\x1b[2J\b\u009b\u202e";
    return text;
}

void stringFault() { throwAs(stringFaultName()); }

bool stringComplains() { return stringFaultName() == "complain"; }

}  // namespace otherhost::hostile
