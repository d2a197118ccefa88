#pragma once

// What dravel-host-check asks of the host, in a library of its own (libdravel-host-probes.so) that links the
// host: the check's program links neither the host nor the bridge, so that a host library that can't be
// loaded is a failed check, not a program the loader refuses to start. C functions and types only: the
// library is built with the host's C++ ABI, the program with the default one. No C++ exception leaves them.
#include <jni.h>

#include <cstdint>

extern "C" {

// Where a probe reports a check: failure null when it passed; the texts last only for the call.
typedef void (*DravelReport)(void* sink, const char* check, const char* failure);
// Where a probe hands over a text, as UTF-16 units.
typedef void (*DravelTake)(void* sink, const char16_t* units, std::uint32_t length);

// Three keys, as UTF-16 units.
struct DravelKeys {
    const char16_t* units[3];
    std::uint32_t lengths[3];
};

// How a host operation answered.
enum DravelAnswer { dravelThrew = -1, dravelNothing = 0, dravelFound = 1 };

// The host string's operations, each on a guarded string, and createString on env: one report each. Returns 1
// when all passed.
typedef int (*DravelProbeStrings)(JNIEnv* env, void* sink, DravelReport report);
// The host's list for the keys: each value through take, in order, as the list's own links give them (so
// the values taken are its nodes); *size is what size() said.
typedef DravelAnswer (*DravelProbeList)(const DravelKeys* keys, void* sink, DravelTake take, std::uint64_t* size);
// The host's credentials for (resource key, database, identity), as the bridge asks for them: user, then
// password, through take; dravelFound when held for the resource, dravelNothing when the database's
// defaults were asked for.
typedef DravelAnswer (*DravelProbeCredentials)(const DravelKeys* keys, void* sink, DravelTake take);

}

// The names the library exports them under.
inline constexpr const char* kProbeStrings = "dravel_probe_strings";
inline constexpr const char* kProbeList = "dravel_probe_list";
inline constexpr const char* kProbeCredentials = "dravel_probe_credentials";
