/*
 * Counts the JVM's JNI global references by having JVMTI report the heap's roots to countGlobal,
 * while a null jvmti_, left by the constructor along with a reason in error_, tells count() and
 * the destructor that there is no environment to use.
 */
#include "checker/JniGlobals.h"

namespace hostcheck {
namespace {

jint JNICALL countGlobal(jvmtiHeapReferenceKind kind, const jvmtiHeapReferenceInfo* /*info*/, jlong /*classTag*/,
                         jlong /*referrerClassTag*/, jlong /*size*/, jlong* /*tag*/, jlong* /*referrerTag*/,
                         jint /*length*/, void* count) {
    if (kind == JVMTI_HEAP_REFERENCE_JNI_GLOBAL) {
        ++*static_cast<long*>(count);
    }
    return 0;  // the roots only: no object's own references are followed
}

}  // namespace

JniGlobals::JniGlobals(JavaVM* vm) {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): JNI's out-parameter
    if (vm->GetEnv(reinterpret_cast<void**>(&jvmti_), JVMTI_VERSION_1_2) != JNI_OK || jvmti_ == nullptr) {
        jvmti_ = nullptr;
        error_ = "the JVM gives no JVMTI environment";
        return;
    }
    jvmtiCapabilities wanted{};
    wanted.can_tag_objects = 1;
    if (jvmti_->AddCapabilities(&wanted) != JVMTI_ERROR_NONE) {
        // Disposed and set to null together, so that the destructor does not dispose the
        // environment a second time and count() answers none.
        jvmti_->DisposeEnvironment();
        jvmti_ = nullptr;
        error_ = "the JVM's JVMTI cannot walk the heap here (no can_tag_objects)";
    }
}

JniGlobals::~JniGlobals() {
    if (jvmti_ != nullptr) {
        jvmti_->DisposeEnvironment();
    }
}

std::optional<long> JniGlobals::count() const {
    if (jvmti_ == nullptr) {
        return std::nullopt;
    }
    jvmtiHeapCallbacks callbacks{};
    callbacks.heap_reference_callback = countGlobal;
    long count = 0;
    // With no starting object the walk begins at the heap's roots; the address of count reaches
    // countGlobal as its last argument.
    if (jvmti_->FollowReferences(0, nullptr, nullptr, &callbacks, &count) != JVMTI_ERROR_NONE) {
        return std::nullopt;
    }
    return count;
}

}  // namespace hostcheck
