#pragma once

#include <jni.h>

#include <limits>
#include <type_traits>
#include <utility>

#include "TovWstring.h"

namespace dravel {

// The host's UTF-16 code unit, as its TovWstring::c_str() returns it: the bridge names no type of the host's
// but the classes it calls, so a host may call its unit anything.
using HostUnit = std::remove_cv_t<std::remove_pointer_t<decltype(std::declval<const TovWstring&>().c_str())>>;

// Java characters pass to and from the host unconverted: the unit must be exactly a jchar's.
static_assert(std::is_integral_v<HostUnit> && !std::numeric_limits<HostUnit>::is_signed &&
                  std::numeric_limits<HostUnit>::digits == 16,
              "the host's string unit must be an unsigned 16-bit integer type");
static_assert(sizeof(HostUnit) == sizeof(jchar) && alignof(HostUnit) == alignof(jchar),
              "the host's string unit must be laid out as a jchar");

// Java characters as the host's units: the same bits, under the host's name for them (char16_t, say).
inline const HostUnit* asHostUnits(const jchar* chars) {
    return reinterpret_cast<const HostUnit*>(chars);  // NOLINT(cppcoreguidelines-pro-type-reinterpret-cast)
}

}  // namespace dravel
