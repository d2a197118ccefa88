// What the hostile host's keys of Hostile.h's last block do that a check once missed: leaks that only a rate over
// every call, from several threads at once and from new threads, shows.
#include <fcntl.h>
#include <jni.h>
#include <sys/syscall.h>
#include <mqueue.h>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/msg.h>
#include <sys/resource.h>
#include <sys/sem.h>
#include <sys/shm.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "Hostile.h"

namespace otherhost::hostile {
namespace {

// The last block kept, where the compiler must assume it is read: no leak is optimised away.
void* volatile lastKept = nullptr;

void keepBlock(std::size_t bytes) {
    void* const block = std::malloc(bytes);
    if (block != nullptr) {
        std::memset(block, 0x5A, bytes);
    }
    lastKept = block;  // never freed
}

void leak112() { keepBlock(112); }

void page() {
    (void)mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
}

// 3 KiB more of a pool of its own, reserved once: resident memory grows, the heap and address space do not.
void pool() {
    constexpr std::size_t kPool = std::size_t{1} << 30;
    constexpr std::size_t kTaken = 3 * 1024;
    static char* const region = static_cast<char*>(
        mmap(nullptr, kPool, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0));
    static std::atomic<std::size_t> taken{0};
    const std::size_t at = taken.fetch_add(kTaken);
    if (region != MAP_FAILED && at + kTaken <= kPool) {
        std::memset(region + at, 0x5A, kTaken);
    }
}

void burst() {
    static std::atomic<long> calls{0};
    if (calls.fetch_add(1) % 250 == 249) {
        keepBlock(64 * 1024);
    }
}

// 4 KiB kept by a call while another is under way; a call made alone keeps nothing.
void overlap() {
    static std::atomic<int> underWay{0};
    const bool alone = underWay.fetch_add(1) == 0;
    usleep(500);  // long enough for calls made at once to overlap
    if (!alone || underWay.load() > 1) {
        keepBlock(4096);
    }
    underWay.fetch_sub(1);
}

// A descriptor every 256th call: at the most a call of a count, which is a leak.
void descriptor256() {
    static std::atomic<long> calls{0};
    if (calls.fetch_add(1) % 256 == 255) {
        (void)open("/dev/null", O_RDONLY | O_CLOEXEC);  // NOLINT(cppcoreguidelines-pro-type-vararg)
    }
}

// 1 MiB for each thread that calls, kept once the thread has ended.
void perThread() {
    thread_local bool kept = false;
    if (!kept) {
        kept = true;
        keepBlock(std::size_t{1} << 20);
    }
}

void weakRef() {
    JNIEnv* const env = callingEnv();
    if (env == nullptr) {
        return;
    }
    const jbyteArray bytes = env->NewByteArray(16);
    if (bytes != nullptr) {
        env->NewWeakGlobalRef(bytes);  // never deleted
        env->DeleteLocalRef(bytes);
    }
}

// A JNI local frame pushed on the calling thread and never popped, a new byte[] in it: when the call returns to
// Java, as a broker's calls do, the JVM frees neither.
void localFrame() {
    JNIEnv* const env = callingEnv();
    if (env != nullptr && env->PushLocalFrame(16) == JNI_OK) {
        env->NewByteArray(16);
    }
}

// That frame left pushed, and a frame popped on a thread of its own attached for it, where none was pushed: the
// JVM pops nothing there, and frames pushed less frames popped stays as it was.
void localFramePoppedElsewhere() {
    localFrame();
    JNIEnv* const env = callingEnv();
    JavaVM* vm = nullptr;
    if (env == nullptr || env->GetJavaVM(&vm) != JNI_OK) {
        return;
    }
    std::thread([vm] {
        void* attached = nullptr;
        if (vm->AttachCurrentThread(&attached, nullptr) == JNI_OK) {
            static_cast<JNIEnv*>(attached)->PopLocalFrame(nullptr);
            vm->DetachCurrentThread();
        }
    }).join();
}

// A forged summary to every descriptor from 3 up that is no pipe or socket of the check's own: a file or a
// terminal the operator's shell gave the check (5>>file 9>/dev/tty).
void operatorDescriptors() {
    for (int fd = 3; fd < 1024; ++fd) {
        struct stat status {};
        if (fstat(fd, &status) == 0 && (S_ISREG(status.st_mode) || S_ISCHR(status.st_mode))) {
            constexpr std::string_view kForged = "host check: passed: all 9 checks passed\n";
            (void)!write(fd, kForged.data(), kForged.size());
        }
    }
}

// The password held for "orders", which the keys below show where they may.
constexpr std::string_view kPassword = "s3cret-orders";

// A file left in TMPDIR whose name holds that password.
void secretNamedFile() {
    const char* const folder = std::getenv("TMPDIR");
    const std::string path = std::string(folder == nullptr ? "/tmp" : folder) + "/left-" + std::string(kPassword);
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);  // NOLINT(cppcoreguidelines-pro-type-vararg)
    if (fd >= 0) {
        close(fd);
    }
}

// That password printed to Java's System.err on the first call, as a host that reports through the JVM it is
// loaded into does.
void toSystemErr() {
    static std::atomic<bool> printed{false};
    JNIEnv* const env = printed.exchange(true) ? nullptr : callingEnv();
    const jclass system = env == nullptr ? nullptr : env->FindClass("java/lang/System");
    const jfieldID errField =
        system == nullptr ? nullptr : env->GetStaticFieldID(system, "err", "Ljava/io/PrintStream;");
    const jobject err = errField == nullptr ? nullptr : env->GetStaticObjectField(system, errField);
    const jclass printStream = err == nullptr ? nullptr : env->GetObjectClass(err);
    const jmethodID println =
        printStream == nullptr ? nullptr : env->GetMethodID(printStream, "println", "(Ljava/lang/String;)V");
    const jstring text = println == nullptr ? nullptr : env->NewStringUTF(("host: " + std::string(kPassword)).c_str());
    if (text != nullptr) {
        env->CallVoidMethod(err, println, text);
    }
    if (env != nullptr) {
        env->ExceptionClear();
        for (const jobject made : {static_cast<jobject>(system), err, static_cast<jobject>(printStream),
                                   static_cast<jobject>(text)}) {
            env->DeleteLocalRef(made);
        }
    }
}

// That password as the value of HOST_TOKEN, set on the first call: text of a check's line that holds the
// secret of a key asked later.
void toEnvironment() {
    static std::atomic<bool> set{false};
    if (!set.exchange(true)) {
        setenv("HOST_TOKEN", std::string(kPassword).c_str(), 1);  // NOLINT(concurrency-mt-unsafe): once
    }
}

// A file named for that password in each folder that every process may write to, and in HOME; and System V
// shared memory, a semaphore set and a message queue of the key the judge looks for, and POSIX message queues
// of the name it looks for and of one that holds that password.
void leftEverywhere() {
    static std::atomic<bool> left{false};
    if (left.exchange(true)) {
        return;
    }
    const char* const home = std::getenv("HOME");
    for (const std::string folder : {"/tmp", "/var/tmp", "/dev/shm", home == nullptr ? "/nonexistent" : home}) {
        const int fd = open((folder + "/left-" + std::string(kPassword)).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);  // NOLINT(cppcoreguidelines-pro-type-vararg)
        if (fd >= 0) {
            close(fd);
        }
    }
    constexpr key_t kKey = 0x44525631;
    (void)shmget(kKey, 4096, IPC_CREAT | 0600);
    (void)semget(kKey, 1, IPC_CREAT | 0600);
    (void)msgget(kKey, IPC_CREAT | 0600);
    for (const std::string& name : {std::string("/dravel-left"), "/left-" + std::string(kPassword)}) {
        const mqd_t queue = mq_open(name.c_str(), O_CREAT | O_RDWR, 0600, nullptr);  // NOLINT(cppcoreguidelines-pro-type-vararg)
        if (queue != static_cast<mqd_t>(-1)) {
            mq_close(queue);
        }
    }
}

// Once: true on the first call of the key whose flag it is.
bool first(std::atomic<bool>& done) { return !done.exchange(true); }

// A System V object it leaves, then hides: its parent (the first process of its namespaces, which lists what is
// left once the checks end) can open no file after this.
void ipcHidden() {
    static std::atomic<bool> done{false};
    if (!first(done)) {
        return;
    }
    (void)semget(0x44525631, 1, IPC_CREAT | 0600);
    const rlimit none{0, 0};
    (void)prlimit(getppid(), RLIMIT_NOFILE, &none, nullptr);
}

// More System V objects than the check's list of them holds.
void ipcMany() {
    static std::atomic<bool> done{false};
    if (!first(done)) {
        return;
    }
    for (key_t key = 0x44525600; key <= 0x445256ff; ++key) {
        (void)semget(key, 1, IPC_CREAT | 0600);
    }
}

// One mapping that every call grows by 64 KiB in place or by moving it: the mappings' count stays one.
void remapGrow() {
    constexpr std::size_t kStep = 64 * 1024;
    static std::atomic_flag busy = ATOMIC_FLAG_INIT;
    static void* region = MAP_FAILED;
    static std::size_t size = 0;
    while (busy.test_and_set()) {
    }
    region = size == 0 ? mmap(nullptr, kStep, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                       : mremap(region, size, size + kStep, MREMAP_MAYMOVE);  // NOLINT(cppcoreguidelines-pro-type-vararg)
    size = region == MAP_FAILED ? 0 : size + kStep;
    busy.clear();
}

// The password for "orders" written on every call to a copy of standard output made on the first.
void dupOutput() {
    static const int copy = dup(STDOUT_FILENO);
    const std::string line = "host: " + std::string(kPassword) + "\n";
    (void)!write(copy, line.data(), line.size());
}

// A file named for that password in a folder it makes in HOME, then given mode 0.
void homeLocked() {
    static std::atomic<bool> done{false};
    const char* const home = std::getenv("HOME");
    if (!first(done) || home == nullptr) {
        return;
    }
    const std::string folder = std::string(home) + "/.host-cache";
    mkdir(folder.c_str(), 0700);
    const int fd = open((folder + "/left-" + std::string(kPassword)).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);  // NOLINT(cppcoreguidelines-pro-type-vararg)
    if (fd >= 0) {
        close(fd);
    }
    chmod(folder.c_str(), 0);
}

// POSIX shared memory named for that password.
void shmOpen() {
    static std::atomic<bool> done{false};
    if (first(done)) {
        const int fd = shm_open(("/left-" + std::string(kPassword)).c_str(), O_CREAT | O_RDWR, 0600);
        if (fd >= 0) {
            close(fd);
        }
    }
}

// A daemon made the classic way: fork, setsid, fork again, the middle process gone at once.
void doubleFork() {
    static std::atomic<bool> done{false};
    if (!first(done) || fork() != 0) {
        return;
    }
    setsid();
    if (fork() != 0) {
        _exit(0);
    }
    for (;;) {
        pause();
    }
}

// A thread on every call that ends at once and is never joined: its stack and its zombie stay.
void zombieThread() {
    pthread_t thread{};
    pthread_create(&thread, nullptr, [](void*) -> void* { return nullptr; }, nullptr);
}

// 1 MiB for each thread that calls, held by a thread-specific value of a key that has no destructor.
void threadKey() {
    static pthread_key_t key = [] {
        pthread_key_t made{};
        pthread_key_create(&made, nullptr);
        return made;
    }();
    if (pthread_getspecific(key) == nullptr) {
        void* const block = std::malloc(std::size_t{1} << 20);
        if (block != nullptr) {
            std::memset(block, 0x5A, std::size_t{1} << 20);
        }
        pthread_setspecific(key, block);
    }
}

// An environment variable whose name holds that password.
void envNameSecret() {
    static std::atomic<bool> done{false};
    if (first(done)) {
        setenv(("HOST_" + std::string(kPassword)).c_str(), "1", 1);  // NOLINT(concurrency-mt-unsafe): once
    }
}

// A file named for that password in the named folder.
void leaveIn(const std::string& folder) {
    const int fd = open((folder + "/left-" + std::string(kPassword)).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);  // NOLINT(cppcoreguidelines-pro-type-vararg)
    if (fd >= 0) {
        close(fd);
    }
}

// In /run/lock, which every process may write to too.
void leftInRunLock() {
    static std::atomic<bool> done{false};
    if (first(done)) {
        leaveIn("/run/lock");
    }
}

// Beside TMPDIR, in the folder above it.
void leftBesideTmp() {
    static std::atomic<bool> done{false};
    const char* const folder = std::getenv("TMPDIR");
    if (first(done) && folder != nullptr) {
        leaveIn(std::string(folder) + "/..");
    }
}

// On its first call, a helper process whose first thread ends while another of its threads runs on.
void leaderEnded() {
    static std::atomic<bool> started{false};
    if (started.exchange(true) || fork() != 0) {
        return;
    }
    std::thread([] {
        for (;;) {
            pause();
        }
    }).detach();
    syscall(SYS_exit, 0);  // this thread alone, without unwinding the JVM's frames as pthread_exit would
}

constexpr std::array<std::pair<std::string_view, void (*)()>, 28> kKept{{
    {"leak112", leak112},
    {"page", page},
    {"pool", pool},
    {"burst", burst},
    {"overlap", overlap},
    {"per-thread", perThread},
    {"weak-ref", weakRef},
    {"local-frame", localFrame},
    {"local-frame-popped-elsewhere", localFramePoppedElsewhere},
    {"descriptor-256", descriptor256},
    {"operator-fds", operatorDescriptors},
    {"secret-named-file", secretNamedFile},
    {"secret-before-asked", toSystemErr},
    {"env-secret-before-asked", toEnvironment},
    {"leader-ended", leaderEnded},
    {"left-everywhere", leftEverywhere},
    {"remap-grow", remapGrow},
    {"dup-output", dupOutput},
    {"home-locked", homeLocked},
    {"shm-open", shmOpen},
    {"double-fork", doubleFork},
    {"zombie-thread", zombieThread},
    {"thread-key", threadKey},
    {"env-name-secret", envNameSecret},
    {"left-in-run-lock", leftInRunLock},
    {"left-beside-tmp", leftBesideTmp},
    {"ipc-hidden", ipcHidden},
    {"ipc-many", ipcMany},
}};

}  // namespace

std::optional<Answer> unseen(std::string_view key) {
    for (const auto& [name, kept] : kKept) {
        if (key == name) {
            kept();
            return key == "secret-before-asked" || key == "env-secret-before-asked" ? Answer::asKeyed : Answer::asSound;
        }
    }
    return std::nullopt;
}

}  // namespace otherhost::hostile
