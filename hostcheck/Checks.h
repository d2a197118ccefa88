#pragma once

#include <jni.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "Probes.h"
#include "Report.h"

namespace hostcheck {

// Three keys as the operator gave them: for a resource the resource key, the database name and the
// identity; for named data the three keys. The units are decoded once the JVM is up.
struct Keys {
    std::array<std::string, 3> given;  // the command line's bytes
    Keys3 units;                       // decoded

    // As given on the command line: "(first, second, third)".
    std::string shown() const { return "(" + given[0] + ", " + given[1] + ", " + given[2] + ")"; }
};

// One native of JDBCParameters.
struct Native {
    const char* name;
    bool list;  // getNamedExternalResourceData; otherwise the credentials
};
inline constexpr Native kCredentials{"getResourceUserAndPassword", false};
inline constexpr Native kNamedData{"getNamedExternalResourceData", true};

// A native's answer: null, or the array's elements, each null or a text.
using Answer = std::optional<std::vector<std::optional<std::u16string>>>;

// A call to make again from many threads, with the answer the first call gave.
struct Call {
    const Native* native = nullptr;
    Keys keys;
    Answer answer;
};

// Decodes the keys' UTF-8 with the JVM's strict decoder; false, with complaint saying which argument is not
// UTF-8 text and where, when one is not.
bool decodeKeys(JNIEnv* env, Keys& keys, std::string& complaint);

// The broker's own path: the JVM initializes JDBCParameters, whose System.loadLibrary("Dravel") finds
// libDravel.so on java.library.path. False, with the loader's message and what to do, when it can't;
// runpath is where libDravel.so has the loader look for the host's libraries.
bool checkBridgeLoads(Report& report, JNIEnv* env, const std::string& libraryPath, const std::string& runpath);

// The host's list for each of the keys, each on its own line, in the order of named: the host's answer, or
// none where its size() disagrees with its nodes (or its lookup threw).
std::vector<std::optional<Probes::List>> checkListSizes(Report& report, const Probes& probes,
                                                        const std::vector<Keys>& named);

// Through JDBCParameters' natives: the bridge's answer is the host's own, with nothing pending and no
// complaint of the JNI checker. A resource passes only when the host holds credentials for it, or with
// allowDefault when the database's defaults answer; named data only when the host holds values for it, or
// with allowEmpty. The call, with the bridge's answer, when the bridge answered as the host does.
std::optional<Call> checkResource(Report& report, JNIEnv* env, const Probes& probes, const Keys& keys, bool allowDefault);
// Named data is judged against the host's answer that checkListSizes had for the keys.
std::optional<Call> checkNamed(Report& report, JNIEnv* env, const Probes::List& host, const Keys& keys, bool allowEmpty);
// Both natives, with keys that name nothing: a library that lacks the bridge's entry points fails here.
std::vector<Call> checkEntryPoints(Report& report, JNIEnv* env, const Probes& probes);

inline std::string resourceCheck(const Keys& keys) { return "credentials through the bridge for " + keys.shown(); }
inline std::string namedCheck(const Keys& keys) { return "named data through the bridge for " + keys.shown(); }

// Calls a native with the keys in the caller's local frame; the answer, or why there is none (an exception
// left pending, described, or a complaint of the JNI checker).
Answer askBridge(JNIEnv* env, const Native& native, const Keys3& keys, std::string& trouble);

}  // namespace hostcheck
