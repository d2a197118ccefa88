#pragma once

#include <jni.h>

#include <string>

namespace hostcheck {

// A JVM started in this process, with every JNI call checked (-Xcheck:jni). What the JVM prints goes to
// the error stream, and its checker's complaints are counted.
class Jvm {
public:
    // Starts the JVM of the JDK at jdkHome with that class path and java.library.path; on failure env() is
    // null and error() says why.
    Jvm(const std::string& jdkHome, const std::string& classPath, const std::string& libraryPath);
    Jvm(const Jvm&) = delete;
    Jvm& operator=(const Jvm&) = delete;
    ~Jvm();

    JNIEnv* env() const { return env_; }
    const std::string& error() const { return error_; }

    // How many complaints of the JNI checker the JVM has printed so far.
    static int complaints();

private:
    JavaVM* vm_ = nullptr;
    JNIEnv* env_ = nullptr;
    std::string error_;
};

}  // namespace hostcheck
