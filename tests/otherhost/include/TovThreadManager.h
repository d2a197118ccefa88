/*
 * Hands out a thread's context as a pointer to a type left incomplete here.
 */
#pragma once

#include "OtherHostApi.h"

class TovThreadContext;

class OTHERHOST_API TovThreadManager {
public:
    static TovThreadContext* threadContext(bool create);
};
