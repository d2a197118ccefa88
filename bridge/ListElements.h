#pragma once

#include <jni.h>

#include <list>

#include "TovWstring.h"

namespace dravel {

// How a walk of the host's list ended.
enum class ListWalk {
    stored,       // every value, as many as the list's size() said
    outOfMemory,  // stopped early, the rest of the array left null
    disagrees,    // the list's nodes are more or fewer than its size() said
};

// Stores the host's values as Java strings in a String[] of that length (the list's size()) made for them, in
// list order from index 0, a frame's worth at a time. It never stores past the array's length; the same walk
// tells whether the list's nodes agree with its size(), which they don't when the host and this build differ
// in the C++ standard library's ABI or build mode.
ListWalk storeElements(JNIEnv* env, jobjectArray array, jsize length, const std::list<TovWstring>& values);

// The host's list as a String[] of its size(), its values stored by storeElements; null when the array can't be
// made, or when the list disagrees with its own size() (described and cleared).
jobjectArray listArray(JNIEnv* env, const std::list<TovWstring>& values);

}  // namespace dravel
