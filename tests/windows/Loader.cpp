// Loads Dravel.dll as a JVM on Windows does and calls its natives from threads made as a JVM makes them: the host's
// DLL first, as the host process has it, then the bridge by a plain LoadLibrary of its full path (HotSpot's
// os::dll_load), each exported name looked up, the stand-in seeded through StandInHost's natives, and each native
// called through a fake JNIEnv, with keys the host holds and keys it does not, from CreateThread threads and
// the main thread at once. Exits 0 only if every answer was the expected one, after every thread has ended.
// Usage: dravel-loader HOST_DLL BRIDGE_DLL EXPORTS (the full paths of the DLLs, the file of exported names)
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "FakeJniEnv.h"
#include "NativeCalls.h"

namespace {

constexpr int kThreads = 4;
constexpr int kRounds = 500;

using Entry = std::function<jobject(JNIEnv*, const std::vector<jstring>&)>;
std::map<std::string, Entry> entries;  // filled before any thread starts, only read after

struct Case {
    const char* native;
    std::vector<std::u16string> keys;
    std::optional<std::vector<std::u16string>> answer;  // none: null
};

const Case kCases[] = {
    {"getResourceUserAndPassword", {u"res", u"db", u"id"}, {{u"alice", u"pw"}}},
    {"getResourceUserAndPassword", {u"no-such-res", u"db", u"id"}, {{u"dflt", u"dflt-pw"}}},
    {"getNamedExternalResourceData", {u"a", u"b", u"c"}, {{u"x", u"y"}}},
    {"getNamedExternalResourceData", {u"a", u"b", u"no-such-key"}, std::nullopt},
};

// What GetProcAddress found in MODULE under NAME, as the function type that its declaration gives it.
template <typename Pointer>
Pointer procedure(HMODULE module, const char* name) {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): a function found by name is typed by hand
    return reinterpret_cast<Pointer>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// A native's entry point, called with the keys as the bridge's declaration takes them.
template <typename Pointer>
Entry entryOf(Pointer entry) {
    return [entry](JNIEnv* env, const std::vector<jstring>& keys) { return natives::callEntry(entry, env, keys); };
}

// Every case, kRounds times, each on a fresh JNIEnv of this thread's; the number of wrong answers.
int callAll() {
    int wrong = 0;
    for (int round = 0; round < kRounds; ++round) {
        for (const Case& each : kCases) {
            FakeJniEnv fake;
            std::vector<jstring> keys;
            for (const std::u16string& key : each.keys) {
                keys.push_back(fake.string(key));
            }
            const jobject answer = entries.at(each.native)(fake.env(), keys);
            const bool right = fake.pendingException.empty() &&
                               (answer == nullptr ? !each.answer
                                                  : each.answer && fake.texts(static_cast<jobjectArray>(answer)) == *each.answer);
            if (!right) {
                std::printf("loader: %s answered otherwise than expected\n", each.native);
                ++wrong;
            }
        }
    }
    return wrong;
}

DWORD WINAPI thread(LPVOID /*unused*/) { return callAll() == 0 ? 0 : 1; }

HMODULE load(const char* path) {
    HMODULE module = LoadLibraryA(path);
    if (module == nullptr) {
        std::printf("loader: LoadLibrary(%s) failed: error %lu\n", path, GetLastError());
    }
    return module;
}

// Seeds one lookup of the stand-in through its Java class's native, as a test's Java code does.
bool seed(HMODULE host, const std::u16string& operation, const std::vector<std::u16string>& keys,
          const std::vector<std::u16string>& values) {
    using Put = void(JNICALL*)(JNIEnv*, jclass, jstring, jobjectArray, jobjectArray);
    const auto put = procedure<Put>(host, "Java_com_corvane_broker_standin_StandInHost_put");
    if (put == nullptr) {
        std::printf("loader: the host has no StandInHost.put\n");
        return false;
    }
    FakeJniEnv fake;
    put(fake.env(), nullptr, fake.string(operation), fake.strings(keys), fake.strings(values));
    return fake.pendingException.empty();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::printf("usage: dravel-loader HOST_DLL BRIDGE_DLL EXPORTS\n");
        return 2;
    }
    HMODULE host = load(argv[1]);
    HMODULE bridge = host == nullptr ? nullptr : load(argv[2]);
    // A native that the DLL lacks is among the missing exports below, and then nothing is called.
    if (bridge == nullptr) {
        return 1;
    }
    std::ifstream exports(argv[3]);
    int missing = 0;
    for (std::string name; std::getline(exports, name);) {
        // A class's typeinfo name is not exported by mingw-w64's g++ (tests/scripts/CheckExports.cmake says why).
        if (name.rfind("_ZTS", 0) == 0) {
            continue;
        }
        if (GetProcAddress(bridge, name.c_str()) == nullptr) {
            std::printf("loader: %s exports no %s\n", argv[2], name.c_str());
            ++missing;
        }
    }
// NOLINTNEXTLINE(cppcoreguidelines-macro-usage): each native's entry point by its name
#define DRAVEL_NATIVE(NAME, ...)                                                                        \
    entries[#NAME] = entryOf(procedure<decltype(&Java_com_corvane_broker_jdbcnodes_JDBCParameters_##NAME)>( \
        bridge, "Java_com_corvane_broker_jdbcnodes_JDBCParameters_" #NAME));
#include "Natives.def"
#undef DRAVEL_NATIVE
    if (missing > 0 || !seed(host, u"getResourceUserIdAndPassword", {u"res", u"db", u"id"}, {u"alice", u"pw"}) ||
        !seed(host, u"getDefaultDBUserAndPassword", {u"db"}, {u"dflt", u"dflt-pw"}) ||
        !seed(host, u"getNamedExternalResourceData", {u"a", u"b", u"c"}, {u"x", u"y"})) {
        return 1;
    }

    std::vector<HANDLE> threads;
    for (int index = 0; index < kThreads; ++index) {
        HANDLE made = CreateThread(nullptr, 0, thread, nullptr, 0, nullptr);
        if (made == nullptr) {
            std::printf("loader: CreateThread failed: error %lu\n", GetLastError());
            return 1;
        }
        threads.push_back(made);
    }
    int failed = callAll() == 0 ? 0 : 1;
    WaitForMultipleObjects(static_cast<DWORD>(threads.size()), threads.data(), TRUE, INFINITE);
    for (HANDLE each : threads) {
        DWORD status = 1;
        if (GetExitCodeThread(each, &status) == 0 || status != 0) {
            failed = 1;
        }
        CloseHandle(each);
    }
    std::printf("loader: %d threads and the main one, %d calls each: %s\n", kThreads,
                kRounds * static_cast<int>(std::size(kCases)), failed == 0 ? "as expected" : "WRONG ANSWERS");
    std::fflush(stdout);
    return failed;
}
