#include "checker/Jvm.h"

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <set>
#include <string_view>

#include "checker/JavaCalls.h"
#include "checker/NonDaemonThreads.h"
#include "JniComplaints.h"
#include "LocalFrame.h"

namespace hostcheck {
namespace {

std::atomic<int> complaintCount{0};
std::set<std::string> warnedSignals;  // under outputMutex
std::atomic<const ChannelWriter*> jvmChannel{nullptr};
std::mutex outputMutex;
std::string pendingLine;  // what the JVM printed since its last line end, under outputMutex

// What the JVM prints when its periodic check (under -Xcheck:jni) finds one of its handlers replaced: JDK 17
// and 25 word a changed function and changed flags alike.
constexpr std::string_view kReplacedWarning = " handler modified!";

// The signal a line names ("Warning: SIGSEGV handler modified!"), when it is such a warning; else empty.
std::string warnedOf(std::string_view line) {
    constexpr std::string_view kWarning = "Warning: ";
    if (line.rfind(kWarning, 0) != 0) {
        return "";
    }
    const std::size_t at = line.find(kReplacedWarning);
    return at == std::string_view::npos ? "" : std::string(line.substr(kWarning.size(), at - kWarning.size()));
}

// The JNI checker's complaints, and the JVM's own warnings that a signal handler of its was replaced; under
// outputMutex.
void countWarnings(std::string_view line) {
    if (std::string signal = warnedOf(line); !signal.empty()) {
        warnedSignals.insert(std::move(signal));
        return;
    }
    for (const std::string_view complaint : kJniComplaints) {
        if (line.find(complaint) != std::string_view::npos) {
            complaintCount.fetch_add(1);
            return;
        }
    }
}

// The words that ExceptionDescribe prints before the exception itself, which Java prints to System.err: the
// exception is shown as the bridge's, not as an exception of a thread of the check.
bool describesAThread(std::string_view text) {
    return text == "Exception " || (text.rfind("in thread \"", 0) == 0 && text.size() > 12 &&
                                    text.substr(text.size() - 2) == "\" ");
}

// Everything the JVM prints comes here: sent to the supervisor, and read line by line for complaints.
jint JNICALL printed(FILE* /*stream*/, const char* format, va_list arguments) {
    std::array<char, 4096> buffer{};
    // The hook's signature is the JVM's: a printf format and its arguments.
    const int length = std::vsnprintf(buffer.data(), buffer.size(), format, arguments);  // NOLINT(cppcoreguidelines-pro-type-vararg)
    if (length <= 0) {
        return length;
    }
    const std::string_view text(buffer.data(), std::min<std::size_t>(static_cast<std::size_t>(length), buffer.size() - 1));
    if (describesAThread(text)) {
        return length;
    }
    if (const ChannelWriter* const channel = jvmChannel.load(); channel != nullptr) {
        channel->send(Record::jvm, text);
    }
    const std::lock_guard<std::mutex> lock(outputMutex);
    pendingLine += text;
    std::size_t end = 0;
    while ((end = pendingLine.find('\n')) != std::string::npos) {
        countWarnings(std::string_view(pendingLine).substr(0, end));
        pendingLine.erase(0, end + 1);
    }
    return length;
}

void JNICALL jvmExits(jint code) {
    if (const ChannelWriter* const channel = jvmChannel.load(); channel != nullptr) {
        channel->send(Record::jvm, "[the JVM is exiting with status " + std::to_string(code) + "]\n");
    }
}
void JNICALL jvmAborts() {
    if (const ChannelWriter* const channel = jvmChannel.load(); channel != nullptr) {
        channel->send(Record::jvm, "[the JVM is aborting]\n");
        channel->send(Record::aborting, "");
    }
}

// new ByteArrayOutputStream(), and System.setErr(new PrintStream(it, true, "UTF-8")); the stream, or null.
// Every call that may throw is checked before the next, as the JNI checker wants.
jobject errorBuffer(JNIEnv* env) {
    const auto ok = [env](auto made) { return env->ExceptionCheck() == JNI_TRUE ? nullptr : made; };
    const jclass bytes = ok(env->FindClass("java/io/ByteArrayOutputStream"));
    const jmethodID makeBytes = bytes == nullptr ? nullptr : ok(env->GetMethodID(bytes, "<init>", "()V"));
    const jobject buffer = makeBytes == nullptr ? nullptr : ok(env->NewObjectA(bytes, makeBytes, nullptr));
    const jclass prints = buffer == nullptr ? nullptr : ok(env->FindClass("java/io/PrintStream"));
    const jmethodID makePrints =
        prints == nullptr ? nullptr
                          : ok(env->GetMethodID(prints, "<init>", "(Ljava/io/OutputStream;ZLjava/lang/String;)V"));
    const jstring encoding = makePrints == nullptr ? nullptr : ok(env->NewStringUTF("UTF-8"));
    // JNI's arguments are a union.
    // NOLINTBEGIN(cppcoreguidelines-pro-type-union-access)
    std::array<jvalue, 3> arguments{};
    arguments[0].l = buffer;
    arguments[1].z = JNI_TRUE;
    arguments[2].l = encoding;
    // NOLINTEND(cppcoreguidelines-pro-type-union-access)
    const jobject stream = encoding == nullptr ? nullptr : ok(env->NewObjectA(prints, makePrints, arguments.data()));
    const jclass system = stream == nullptr ? nullptr : ok(env->FindClass("java/lang/System"));
    const jmethodID setErr =
        system == nullptr ? nullptr : ok(env->GetStaticMethodID(system, "setErr", "(Ljava/io/PrintStream;)V"));
    if (setErr == nullptr) {
        env->ExceptionClear();
        return nullptr;
    }
    jvalue argument{};
    argument.l = stream;  // NOLINT(cppcoreguidelines-pro-type-union-access): JNI's argument type
    env->CallStaticVoidMethodA(system, setErr, &argument);
    if (env->ExceptionCheck() == JNI_TRUE) {
        env->ExceptionClear();
        return nullptr;
    }
    return env->NewGlobalRef(buffer);
}

}  // namespace

Jvm::Jvm(const Setup& setup, const ChannelWriter& channel) {
    jvmChannel.store(&channel);
    const std::string library = setup.jdkHome + "/lib/server/libjvm.so";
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
    std::string classPathOption = "-Djava.class.path=" + setup.classPath;
    std::string libraryPathOption = "-Djava.library.path=" + setup.libraryPath;
    // A crash log holds the stack, and so what the host held there: it goes to this run's private folder.
    std::string errorFileOption = "-XX:ErrorFile=" + setup.crashFolder + "/hs_err_pid%p.log";
    std::string replayFileOption = "-XX:ReplayDataFile=" + setup.crashFolder + "/replay_pid%p.log";
    // The broker's JVM but for these options, each for a reason of the check's; none changes the signals
    // the JVM handles or the process state the checks compare.
    std::array<JavaVMOption, 16> options{{
        // Every JNI call checked, and the JVM's handlers checked now and then (its warnings are a field).
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        // A small young generation of one collector, touched in advance: no growth from the heap's first use.
        {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
        {const_cast<char*>("-Xms32m"), nullptr},
        {const_cast<char*>("-Xmn16m"), nullptr},
        {const_cast<char*>("-XX:+AlwaysPreTouch"), nullptr},
        {classPathOption.data(), nullptr},
        {libraryPathOption.data(), nullptr},
        // JDK 22 and newer warn of System.loadLibrary without it; JDK 17 takes it silently.
        {const_cast<char*>("--enable-native-access=ALL-UNNAMED"), nullptr},
        {errorFileOption.data(), nullptr},
        {replayFileOption.data(), nullptr},
        // A core file would hold what the host held in memory.
        {const_cast<char*>("-XX:-CreateCoredumpOnCrash"), nullptr},
        // Nothing of the JVM's own in /tmp: no attach socket, no performance data file.
        {const_cast<char*>("-XX:+DisableAttachMechanism"), nullptr},
        {const_cast<char*>("-XX:-UsePerfData"), nullptr},
        // What the JVM prints, and that it exits or aborts, told to the supervisor.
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
        error_ = "the JVM of " + setup.jdkHome + " did not start";
        vm_ = nullptr;
        return;
    }
    env_ = static_cast<JNIEnv*>(env);
}

Jvm::~Jvm() { jvmChannel.store(nullptr); }

void Jvm::end() {
    const ChannelWriter* const channel = jvmChannel.load();
    if (channel == nullptr || vm_ == nullptr) {
        return;
    }
    if (systemErr_ != nullptr) {
        env_->DeleteGlobalRef(systemErr_);
        systemErr_ = nullptr;
    }
    channel->send(Record::ending, nonDaemonThreads(env_));
    const jint destroyed = vm_->DestroyJavaVM();
    vm_ = nullptr;
    env_ = nullptr;
    channel->send(Record::destroyed, std::to_string(destroyed));
}

void Jvm::captureSystemErr() {
    const dravel::LocalFrame frame(env_, kCheckReferences);
    systemErr_ = errorBuffer(env_);
}

void Jvm::sendSystemErr() const {
    if (systemErr_ == nullptr) {
        return;
    }
    const dravel::LocalFrame frame(env_, kCheckReferences);
    const auto text = static_cast<jstring>(callObject(env_, systemErr_, "toString", "()Ljava/lang/String;", nullptr));
    if (text == nullptr || env_->ExceptionCheck() == JNI_TRUE) {
        env_->ExceptionClear();
        return;
    }
    if (env_->GetStringLength(text) > 0) {
        if (const ChannelWriter* const channel = jvmChannel.load(); channel != nullptr) {
            channel->send(Record::bridge, utf8Of(env_, text));
        }
        const jmethodID reset = env_->GetMethodID(env_->GetObjectClass(systemErr_), "reset", "()V");
        if (env_->ExceptionCheck() == JNI_FALSE) {
            env_->CallVoidMethodA(systemErr_, reset, nullptr);
        }
        env_->ExceptionClear();
    }
}

int Jvm::complaints() { return complaintCount.load(); }

std::set<std::string> Jvm::signalWarnings() {
    const std::lock_guard<std::mutex> lock(outputMutex);
    return warnedSignals;
}

}  // namespace hostcheck
