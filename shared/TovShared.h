#pragma once

#include <atomic>
#include <cstdint>

#include "DravelExport.h"

// A base for objects shared by several owners through an intrusive reference count. The count is
// only a number: whoever sees release() return 0 deletes the object, through a TovShared pointer if it likes.
class DRAVEL_EXPORT TovShared {
public:
    TovShared();
    // A copy takes the source's current count; it is not reset to 0.
    TovShared(const TovShared& other);
    TovShared& operator=(const TovShared& other);
    virtual ~TovShared();

    // Each is one sequentially consistent atomic update and returns the count that it produced.
    std::int32_t share();
    std::int32_t release();

private:
    std::atomic<std::int32_t> count_;
};
