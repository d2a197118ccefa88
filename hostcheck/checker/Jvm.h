#pragma once

#include <jni.h>

#include <string>

#include "common/Channel.h"

namespace hostcheck {

// A JVM started in this process, with every JNI call checked (-Xcheck:jni). What the JVM prints goes to the
// supervisor as its own record, and its checker's complaints and its warnings of replaced signal handlers are
// counted; a crash log goes to crashFolder.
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

    // System.err made a buffer, so that what Java prints there (the bridge's descriptions of the failures it
    // reports) is told apart from what the host writes to the process's error stream.
    void captureSystemErr();
    // What Java printed to System.err since the last call, sent to the supervisor; the buffer emptied.
    void sendSystemErr() const;

    // How many complaints of the JNI checker the JVM has printed so far.
    static int complaints();
    // How many times the JVM has warned that a handler of a signal it relies on was replaced.
    static int signalWarnings();

private:
    JavaVM* vm_ = nullptr;
    JNIEnv* env_ = nullptr;
    jobject systemErr_ = nullptr;  // a global reference to the ByteArrayOutputStream behind System.err
    std::string error_;
};

}  // namespace hostcheck
