#pragma once

#include <jni.h>

#include <list>

#include "TovWstring.h"

namespace dravel {

// Stores the host's values as Java strings in a String[] of that length made for them, in list order from
// index 0, a frame's worth at a time. The walk ends at the array's length even if the host's list holds more
// nodes than its size() said, and stops early, leaving the rest null, once memory has run out.
void storeElements(JNIEnv* env, jobjectArray array, jsize length, const std::list<TovWstring>& values);

}  // namespace dravel
