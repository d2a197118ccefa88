#include "ListElements.h"

#include <algorithm>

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

}  // namespace dravel
