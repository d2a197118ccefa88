#include "ListElements.h"

#include <algorithm>

#include "JavaArrays.h"
#include "JavaStrings.h"
#include "JniFailures.h"
#include "LocalFrame.h"

namespace dravel {
namespace {

// Element strings are made in local frames of this many, so that a long list never fills the JVM's
// local reference table, and each reference needs no deletion of its own.
constexpr jsize kFrameElements = 256;

// Makes the element and stores it. One that can't be made has its exception described and cleared, and
// its slot stays null. False once that was an OutOfMemoryError: every further element would then cost a
// full collection and fail the same way, so the walk stops and the remaining slots stay null too.
// Storing a String in a String[] within its length raises nothing, so a stored element needs no check.
bool storeElement(JNIEnv* env, const LocalFrame& frame, jobjectArray array, jsize index,
                  const TovWstring& value) {
    const jstring element = newJavaString(env, value);
    if (element == nullptr) {
        return !clearPendingOutOfMemory(env);
    }
    env->SetObjectArrayElement(array, index, element);
    frame.letGo(element);
    return true;
}

}  // namespace

ListWalk storeElements(JNIEnv* env, jobjectArray array, jsize length, const std::list<TovWstring>& values) {
    jsize index = 0;
    auto value = values.begin();
    while (index < length && value != values.end()) {
        const LocalFrame frame(env, kFrameElements);
        if (!frame.pushed()) {
            clearPendingException(env);
        }
        const jsize frameEnd = index + std::min(kFrameElements, length - index);
        for (; index < frameEnd && value != values.end(); ++index, ++value) {
            if (!storeElement(env, frame, array, index, *value)) {
                return ListWalk::outOfMemory;
            }
        }
    }
    // The nodes ran out before the array did, or outlast it.
    return index == length && value == values.end() ? ListWalk::stored : ListWalk::disagrees;
}

jobjectArray listArray(JNIEnv* env, const std::list<TovWstring>& values) {
    const std::size_t count = values.size();
    const jobjectArray result = newStringArray(env, count);
    if (result == nullptr) {
        return nullptr;
    }
    // Each Java string is made straight from the list's own value: a scratch copy would add nothing. A list
    // that disagrees with its own size would drop values or leave slots null that the host never had.
    if (storeElements(env, result, static_cast<jsize>(count), values) == ListWalk::disagrees) {
        describeFailure(env, "java/lang/IllegalStateException",
                        "Dravel: the host's list disagrees with its own size(), as when the host and this build "
                        "differ in the C++ standard library's ABI or build mode; the native method returns null");
        return nullptr;
    }
    return result;
}

}  // namespace dravel
