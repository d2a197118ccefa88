#pragma once

// What dravel-host-check asks of the host, in a library of its own (libdravel-host-probes.so) that links the
// host: the check's program links neither the host nor the bridge, so that a host library that can't be
// loaded is a failed check, not a program the loader refuses to start. C functions and types only: the
// library is built with the host's C++ ABI, the program with the default one. No C++ exception leaves them.
#include <jni.h>

#include <cstdint>

#include "Natives.h"

extern "C" {

// Where a probe reports a check: failure null when it passed; the texts last only for the call.
typedef void (*DravelReport)(void* sink, const char* check, const char* failure);
// Where a probe hands over a text, as UTF-16 units.
typedef void (*DravelTake)(void* sink, const char16_t* units, std::uint32_t length);

// A native's keys, as UTF-16 units: count of them, room for as many as the native of the table that takes most.
inline constexpr std::uint32_t kProbeMostKeys = dravel::natives::kMostKeys;
struct DravelKeys {
    std::uint32_t count;
    const char16_t* units[kProbeMostKeys];
    std::uint32_t lengths[kProbeMostKeys];
};

// How a host operation answered.
enum DravelAnswer { dravelThrew = -1, dravelNothing = 0, dravelFound = 1 };

// The host string's operations, each on a guarded string, and createString on env: one report each. Returns 1
// when all passed.
typedef int (*DravelProbeStrings)(JNIEnv* env, void* sink, DravelReport report);
// A native's host lookup (bridge/HostLookups.h) for the keys, as the bridge asks it, exported as
// dravel_probe_NAME for each native: dravelFound when the lookup holds an answer for the keys, else
// dravelNothing; through take, in order, each text of its shape's HostForm (a list's as its own links give
// them, so that the values taken are its nodes), when the lookup found them or its shape answers without; and
// *size the count of them, for a list what its size() said.
typedef DravelAnswer (*DravelProbeNative)(const DravelKeys* keys, void* sink, DravelTake take, std::uint64_t* size);

}

// The names the library exports them under: kProbeStrings, and kProbePrefix with a native's name.
inline constexpr const char* kProbeStrings = "dravel_probe_strings";
inline constexpr const char* kProbePrefix = "dravel_probe_";
