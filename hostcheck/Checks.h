#pragma once

#include <jni.h>

#include <array>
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

// Decodes the keys' UTF-8 with the JVM's strict decoder; false, having said which argument is not UTF-8 text
// and where, when one is not.
bool decodeKeys(JNIEnv* env, Keys& keys);

// The broker's own path: the JVM initializes JDBCParameters, whose System.loadLibrary("Dravel") finds
// libDravel.so on java.library.path. False, with the loader's message and what to do, when it can't.
bool checkBridgeLoads(Report& report, JNIEnv* env, const std::string& libraryPath);

// The host's list, filled for each of the keys: false when its size() disagrees with its nodes.
bool checkListSize(Report& report, const Probes& probes, const std::vector<Keys>& named);

// Through JDBCParameters' natives: the bridge's answer is the host's own, with nothing pending and no
// complaint of the JNI checker. A resource passes only when the host holds credentials for it, or with
// allowDefault when the database's defaults answer. The names are the checks' lines, also when skipped.
void checkResource(Report& report, JNIEnv* env, const Probes& probes, const Keys& keys, bool allowDefault);
void checkNamed(Report& report, JNIEnv* env, const Probes& probes, const Keys& keys);
inline std::string resourceCheck(const Keys& keys) { return "credentials through the bridge for " + keys.shown(); }
inline std::string namedCheck(const Keys& keys) { return "named data through the bridge for " + keys.shown(); }

}  // namespace hostcheck
