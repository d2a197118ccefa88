#pragma once

#include <jni.h>

#include <string>
#include <vector>

#include "Report.h"

namespace hostcheck {

// Three keys as the operator gave them: for a resource the resource key, the database name and the
// identity; for named data the three keys.
struct Keys {
    std::u16string first;
    std::u16string second;
    std::u16string third;
    std::string shown;  // as given on the command line
};

// The host string operations that the bridge relies on, each on a guarded string; false when any fails
// (for instance when the host's libraries write past the size its headers declare): the bridge can then
// not be run safely on this host.
bool checkHostStrings(Report& report);

// java_lang_String::createString: exact units, and an empty Java string for length 0.
void checkCreateString(Report& report, JNIEnv* env);

// The host's list, filled for each of the keys: false when its size() disagrees with its nodes.
bool checkListSize(Report& report, const std::vector<Keys>& named);

// Through libDravel.so's entry point: the bridge's answer is the host's own, with nothing pending and no
// complaint of the JNI checker. The names are the checks' lines, also when they are skipped.
void checkResource(Report& report, JNIEnv* env, const Keys& keys);
void checkNamed(Report& report, JNIEnv* env, const Keys& keys);
inline std::string resourceCheck(const Keys& keys) { return "credentials through the bridge for " + keys.shown; }
inline std::string namedCheck(const Keys& keys) { return "named data through the bridge for " + keys.shown; }

}  // namespace hostcheck
