#pragma once

#include <jni.h>

#include <string>

namespace hostcheck {

// The names of the live Java threads but the calling one that are not daemons, ", "-separated: those that
// DestroyJavaVM waits for (a thread the host attached and never detached among them); empty when none is.
std::string nonDaemonThreads(JNIEnv* env);

}  // namespace hostcheck
