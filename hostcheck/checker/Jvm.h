#pragma once

#include <jni.h>

#include <set>
#include <string>

#include "common/Channel.h"

namespace hostcheck {

// A JVM started in this process, with every JNI call checked (-Xcheck:jni). What the JVM prints goes to the
// supervisor as its own record, and its checker's complaints and its warnings of replaced signal handlers are
// counted; a crash log goes to crashFolder. It is started as a broker's JVM is, the signals it handles
// included (no -Xrs): the options that differ are each there for a reason of the check's, said where they are
// given (Jvm.cpp) and in the manual page.
class Jvm {
public:
    struct Setup {
        std::string jdkHome;
        std::string classPath;
        std::string libraryPath;
        std::string crashFolder;  // private to this run: where the JVM's error log is written
    };
    // Starts the JVM; on failure env() is null and error() says why.
    Jvm(const Setup& setup, const ChannelWriter& channel);
    Jvm(const Jvm&) = delete;
    Jvm& operator=(const Jvm&) = delete;
    ~Jvm();

    JNIEnv* env() const { return env_; }
    JavaVM* vm() const { return vm_; }
    const std::string& error() const { return error_; }

    // Ends the JVM as the broker's launcher does once its main returns: DestroyJavaVM, which waits for every
    // non-daemon thread and runs the shutdown hooks. The supervisor is told first which non-daemon threads
    // there are besides this one (what DestroyJavaVM waits for), then that it returned.
    void end();

    // System.err made a buffer, so that what Java prints there (the bridge's descriptions of the failures it
    // reports) is told apart from what the host writes to the process's error stream.
    void captureSystemErr();
    // What Java printed to System.err since the last call, sent to the supervisor; the buffer emptied.
    void sendSystemErr() const;

    // How many complaints of the JNI checker the JVM has printed so far.
    static int complaints();
    // The signals whose handler (or its flags) the JVM has warned was replaced, by name ("SIGSEGV").
    static std::set<std::string> signalWarnings();

private:
    JavaVM* vm_ = nullptr;
    JNIEnv* env_ = nullptr;
    jobject systemErr_ = nullptr;  // a global reference to the ByteArrayOutputStream behind System.err
    std::string error_;
};

}  // namespace hostcheck
