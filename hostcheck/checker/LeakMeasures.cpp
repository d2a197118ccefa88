#include "checker/LeakMeasures.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <utility>

namespace hostcheck {
namespace {

// The bytes the heap holds in use: allocated chunks, and those mapped on their own.
std::optional<long> heap(const JniCounts& /*counts*/) {
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<long>(heap.uordblks + heap.hblkhd);
}

// A field of /proc/self/statm, in bytes: 0 the address space, 1 what of it is resident.
std::optional<long> statm(int field) {
    std::ifstream in("/proc/self/statm");
    long value = 0;
    for (int at = 0; at <= field; ++at) {
        if (!(in >> value)) {
            return std::nullopt;
        }
    }
    return value * sysconf(_SC_PAGESIZE);
}

std::optional<long> addressSpace(const JniCounts& /*counts*/) { return statm(0); }
std::optional<long> resident(const JniCounts& /*counts*/) { return statm(1); }

// The lines of /proc/self/maps: one a mapping.
std::optional<long> mappings(const JniCounts& /*counts*/) {
    const int maps = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);  // NOLINT(cppcoreguidelines-pro-type-vararg)
    if (maps < 0) {
        return std::nullopt;
    }
    long lines = 0;
    std::array<char, 65536> buffer{};
    ssize_t got = 0;
    while ((got = read(maps, buffer.data(), buffer.size())) > 0) {
        for (ssize_t at = 0; at < got; ++at) {
            lines += buffer.at(static_cast<std::size_t>(at)) == '\n' ? 1 : 0;
        }
    }
    close(maps);
    return got < 0 ? std::nullopt : std::optional<long>(lines);
}

// The entries of a folder of /proc, but for "." and "..".
std::optional<long> entries(const char* folder) {
    DIR* const listing = opendir(folder);
    if (listing == nullptr) {
        return std::nullopt;
    }
    long count = 0;
    while (const dirent* const entry = readdir(listing)) {
        const std::string_view name = entry->d_name;
        count += name == "." || name == ".." ? 0 : 1;
    }
    closedir(listing);
    return count;
}

std::optional<long> descriptors(const JniCounts& /*counts*/) { return entries("/proc/self/fd"); }

// The processes this one started that are still its children, whichever of its threads started them.
std::optional<long> processes(const JniCounts& /*counts*/) {
    DIR* const tasks = opendir("/proc/self/task");
    if (tasks == nullptr) {
        return std::nullopt;
    }
    long count = 0;
    bool read = true;
    while (const dirent* const task = readdir(tasks)) {
        const std::string_view name = task->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        std::ifstream children("/proc/self/task/" + std::string(name) + "/children");
        read = read && children.is_open();
        for (long pid = 0; children >> pid;) {
            ++count;
        }
    }
    closedir(tasks);
    return read ? std::optional<long>(count) : std::nullopt;
}
std::optional<long> threads(const JniCounts& /*counts*/) { return entries("/proc/self/task"); }
std::optional<long> strongReferences(const JniCounts& counts) { return counts.strong(); }
std::optional<long> weakReferences(const JniCounts& counts) { return counts.weak(); }
std::optional<long> localFrames(const JniCounts& counts) { return counts.localFrames(); }

}  // namespace

// What a sound process still varies by: the heap and resident memory by what the JVM's own threads, the
// allocator's arenas and its Java heap take meanwhile, the counts by nothing that grows with the calls. The
// manual page states each as what it costs over ten million calls (and ten thousand calling threads).
const std::array<Measure, 10> kMeasures{{
    {"heap", "heap", "mallinfo2", "bytes", 64, 32768, heap, true},
    {"resident memory", "resident", "/proc/self/statm", "bytes", 512, 32768, resident, true},
    {"address space", "address-space", "/proc/self/statm", "bytes", 512, 32768, addressSpace, true},
    {"mappings", "mappings", "/proc/self/maps", "", 1.0 / 256, 1.0 / 32, mappings, true},
    {"open file descriptors", "descriptors", "/proc/self/fd", "", 1.0 / 256, 1.0 / 32, descriptors, false},
    {"threads", "threads", "/proc/self/task", "", 1.0 / 256, 1.0 / 32, threads, false},
    {"processes", "processes", "/proc/self/task/*/children", "", 1.0 / 256, 1.0 / 32, processes, false},
    {"JNI global references", "global-refs", "the JVM's JNI function table", "", 1.0 / 256, 1.0 / 32, strongReferences, false},
    {"JNI weak global references", "weak-global-refs", "the JVM's JNI function table", "", 1.0 / 256, 1.0 / 32, weakReferences, false},
    {"JNI local frames", "local-frames", "the JVM's JNI function table", "", 1.0 / 256, 1.0 / 32, localFrames, false},
}};

Holdings holdingsNow(const JniCounts& counts) {
    const bool ownAllocator = sanitizerAllocator() == nullptr;
    Holdings now;
    for (std::size_t measure = 0; measure < kMeasures.size(); ++measure) {
        const Measure& each = kMeasures.at(measure);
        const bool hidden = (!ownAllocator && each.ofTheAllocator) || (emulator() != nullptr && countsTheEmulator(each));
        now.at(measure) = hidden ? std::nullopt : each.now(counts);
    }
    return now;
}

const char* sanitizerAllocator() {
    static const char* const found = [] {
        for (const auto& [symbol, name] : {std::pair{"__asan_init", "AddressSanitizer"},
                                            std::pair{"__tsan_init", "ThreadSanitizer"}}) {
            if (dlsym(RTLD_DEFAULT, symbol) != nullptr) {
                return name;
            }
        }
        return static_cast<const char*>(nullptr);
    }();
    return found;
}

const char* emulator() {
    static const char* const named = [] {
        const char* const name = std::getenv("DRAVEL_HOST_CHECK_EMULATOR");
        return name != nullptr && *name != '\0' ? name : nullptr;
    }();
    return named;
}

bool countsTheEmulator(const Measure& measure) {
    return measure.now == resident || measure.now == addressSpace || measure.now == mappings;
}

}  // namespace hostcheck
