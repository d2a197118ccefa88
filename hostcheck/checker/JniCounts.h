#pragma once

#include <jni.h>

#include <optional>
#include <string>

namespace hostcheck {

// How many JNI global references, strong and weak, are live that were made since this was made, and how many
// JNI local frames pushed since are not popped. JNI has no count of its own: the JVM's JNI function table
// (through a JVMTI environment, SetJNIFunctionTable) is given NewGlobalRef, DeleteGlobalRef, NewWeakGlobalRef,
// DeleteWeakGlobalRef, PushLocalFrame and PopLocalFrame of ours, which count each reference made and deleted
// and each frame pushed and popped, and call the JVM's own. Every JNIEnv of the process, the host's too, calls
// through that table. Put back as it was when this ends.
// A frame that a native leaves pushed is freed by the JVM when the native returns to native code, as the
// check's calls do, but not when it returns to Java, as a broker's do: counted, it shows either way.
class JniCounts {
public:
    explicit JniCounts(JavaVM* vm);
    JniCounts(const JniCounts&) = delete;
    JniCounts& operator=(const JniCounts&) = delete;
    ~JniCounts();

    // The counts now; none when the JVM gives no such table (error() says why).
    std::optional<long> strong() const;
    std::optional<long> weak() const;
    std::optional<long> localFrames() const;
    const std::string& error() const { return error_; }

private:
    void* jvmti_ = nullptr;
    std::string error_;
};

}  // namespace hostcheck
