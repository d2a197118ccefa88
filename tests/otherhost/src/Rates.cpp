// What the hostile host's keys of Hostile.h's last block keep from their calls: leaks that only a rate over
// every call, from several threads at once and from new threads, shows.
#include <fcntl.h>
#include <jni.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string_view>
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

constexpr std::array<std::pair<std::string_view, void (*)()>, 8> kKept{{
    {"leak112", leak112},
    {"page", page},
    {"pool", pool},
    {"burst", burst},
    {"overlap", overlap},
    {"per-thread", perThread},
    {"weak-ref", weakRef},
    {"descriptor-256", descriptor256},
}};

}  // namespace

bool keep(std::string_view key) {
    for (const auto& [name, kept] : kKept) {
        if (key == name) {
            kept();
            return true;
        }
    }
    return false;
}

}  // namespace otherhost::hostile
