#pragma once

#include <jni.h>
#include <jvmti.h>

#include <optional>
#include <string>

namespace hostcheck {

// How many JNI global references the JVM holds. JNI has no count of its own: a JVMTI environment of the JVM
// this process started walks the heap's roots (FollowReferences, which needs can_tag_objects) and counts those
// that are JNI global references, following no object further.
class JniGlobals {
public:
    explicit JniGlobals(JavaVM* vm);
    JniGlobals(const JniGlobals&) = delete;
    JniGlobals& operator=(const JniGlobals&) = delete;
    ~JniGlobals();

    // The count now; none when the JVM gives no such environment (error() says why) or the walk fails.
    std::optional<long> count() const;
    const std::string& error() const { return error_; }

private:
    jvmtiEnv* jvmti_ = nullptr;
    std::string error_;
};

}  // namespace hostcheck
