#pragma once

#include <jni.h>

#include <cstdint>
#include <limits>
#include <type_traits>

#include "TovHostApi.h"

// One UTF-16 code unit. Java characters pass to and from the host unconverted,
// so the unit must be exactly the JVM's jchar.
using TovWchar = std::uint16_t;

static_assert(std::numeric_limits<TovWchar>::digits == 16 && !std::numeric_limits<TovWchar>::is_signed,
              "a host string unit is an unsigned 16-bit integer");
static_assert(std::is_same_v<TovWchar, jchar>, "a host string unit is laid out as a jchar");

// The host's string of UTF-16 code units: a value type owned by the scope that declares it.
class TOV_HOST_API TovWstring {
public:
    TovWstring();
    TovWstring(const TovWstring& other);
    ~TovWstring();

    // The content becomes exactly count units copied from units (no NUL needed).
    TovWstring& assign(const TovWchar* units, std::uint32_t count);
    TovWstring& operator=(const TovWstring& other);

    // Points at the content, followed by a NUL unit; valid until the string changes or dies.
    // Both inline: they are read for every value that crosses, and a call would cost more than the read.
    const TovWchar* c_str() const { return data_; }
    std::uint32_t length() const { return length_; }
    // True when the content is the units of text up to, not including, its NUL.
    bool equals(const TovWchar* text) const;

private:
    // Strings of up to this many units need no allocation of their own. 43 is the most that keeps a list
    // node of a host string (two pointers and the string: 120 bytes) among malloc's fast small sizes.
    static constexpr std::uint32_t kInlineUnits = 43;

    TovWchar* data_;
    std::uint32_t length_;
    std::uint32_t capacity_;  // units that data_ holds, not counting the NUL
    TovWchar inline_[kInlineUnits + 1];
};
