#include "Jvm.h"

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string_view>

#include "JniComplaints.h"

namespace hostcheck {
namespace {

std::atomic<int> complaintCount{0};
std::atomic<bool> ending{false};
std::mutex outputMutex;
std::string pendingLine;  // what the JVM printed since its last line end, under outputMutex

void countComplaints(std::string_view line) {
    for (const std::string_view complaint : kJniComplaints) {
        if (line.find(complaint) != std::string_view::npos) {
            complaintCount.fetch_add(1);
            return;
        }
    }
}

// Everything the JVM prints comes here: passed on to the error stream, and read line by line.
jint JNICALL printed(FILE* /*stream*/, const char* format, va_list arguments) {
    std::array<char, 4096> buffer{};
    // The hook's signature is the JVM's: a printf format and its arguments.
    const int length = std::vsnprintf(buffer.data(), buffer.size(), format, arguments);  // NOLINT(cppcoreguidelines-pro-type-vararg)
    if (length <= 0) {
        return length;
    }
    const std::string_view text(buffer.data(), std::min<std::size_t>(static_cast<std::size_t>(length), buffer.size() - 1));
    std::cerr.write(text.data(), static_cast<std::streamsize>(text.size()));
    const std::lock_guard<std::mutex> lock(outputMutex);
    pendingLine += text;
    std::size_t end = 0;
    while ((end = pendingLine.find('\n')) != std::string::npos) {
        countComplaints(std::string_view(pendingLine).substr(0, end));
        pendingLine.erase(0, end + 1);
    }
    return length;
}

void stoppedByJvm(const char* how) {
    if (!ending.load()) {
        std::cout << "host check: FAILED: the JVM " << how << " before the checks ended" << std::endl;
    }
}

void JNICALL jvmExits(jint /*code*/) { stoppedByJvm("exited"); }
void JNICALL jvmAborts() { stoppedByJvm("aborted (see its error output above)"); }

}  // namespace

Jvm::Jvm(const std::string& jdkHome, const std::string& classPath, const std::string& libraryPath) {
    const std::string library = jdkHome + "/lib/server/libjvm.so";
    void* const jvm = dlopen(library.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (jvm == nullptr) {
        error_ = "cannot load " + library + ": " + dlerror();
        return;
    }
    using CreateJavaVM = jint(JNICALL*)(JavaVM**, void**, void*);
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): what dlsym finds is a function
    const auto create = reinterpret_cast<CreateJavaVM>(dlsym(jvm, "JNI_CreateJavaVM"));
    if (create == nullptr) {
        error_ = library + " has no JNI_CreateJavaVM";
        return;
    }
    // The invocation API takes option names as char* and hooks as void*; it writes neither.
    // NOLINTBEGIN(cppcoreguidelines-pro-type-const-cast,cppcoreguidelines-pro-type-reinterpret-cast)
    std::string classPathOption = "-Djava.class.path=" + classPath;
    std::string libraryPathOption = "-Djava.library.path=" + libraryPath;
    std::array<JavaVMOption, 7> options{{
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        {classPathOption.data(), nullptr},
        {libraryPathOption.data(), nullptr},
        // JDK 22 and newer warn of System.loadLibrary without it; JDK 17 takes it silently.
        {const_cast<char*>("--enable-native-access=ALL-UNNAMED"), nullptr},
        {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&printed)},
        {const_cast<char*>("exit"), reinterpret_cast<void*>(&jvmExits)},
        {const_cast<char*>("abort"), reinterpret_cast<void*>(&jvmAborts)},
    }};
    // NOLINTEND(cppcoreguidelines-pro-type-const-cast,cppcoreguidelines-pro-type-reinterpret-cast)
    JavaVMInitArgs arguments{};
    arguments.version = JNI_VERSION_1_8;
    arguments.nOptions = static_cast<jint>(options.size());
    arguments.options = options.data();
    arguments.ignoreUnrecognized = JNI_FALSE;
    void* env = nullptr;
    if (create(&vm_, &env, &arguments) != JNI_OK) {
        error_ = "the JVM of " + jdkHome + " did not start";
        vm_ = nullptr;
        return;
    }
    env_ = static_cast<JNIEnv*>(env);
}

Jvm::~Jvm() {
    ending.store(true);
    if (vm_ != nullptr) {
        vm_->DestroyJavaVM();
    }
}

int Jvm::complaints() { return complaintCount.load(); }

}  // namespace hostcheck
