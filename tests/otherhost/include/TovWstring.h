#pragma once

#include <cstdint>

#include "OtherHostApi.h"
#include "OtherHostLayout.h"

// This host's string: UTF-16 units of its own type, always held on the heap.
class OTHERHOST_API TovWstring {
public:
    TovWstring();
    TovWstring(const TovWstring& other);
    ~TovWstring();

    TovWstring& assign(const char16_t* units, unsigned int count);
    TovWstring& operator=(const TovWstring& other);

    const char16_t* c_str() const;
    unsigned int length() const;
    bool equals(const char16_t* text) const;

private:
    unsigned int length_;
    char16_t* units_;  // null while empty
#if OTHERHOST_PADDED
    std::uint64_t revision_;  // of the host version whose headers declare it
    std::uint64_t reserved_[3];
#endif
};
