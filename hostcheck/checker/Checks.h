#pragma once

#include <jni.h>

#include <optional>
#include <string>
#include <vector>

#include "Natives.h"
#include "checker/CheckRecords.h"
#include "checker/Probes.h"
#include "shapes/ShapeCheck.h"

namespace hostcheck {

// A native's keys as the operator gave them: for a resource the resource key, the database name and the
// identity; for named data the three keys. The units are decoded once the JVM is up.
struct Keys {
    std::vector<std::string> given;  // the command line's bytes
    KeyUnits units;                  // decoded

    // As given on the command line: "(first, second, third)".
    std::string shown() const {
        std::string text;
        for (const std::string& key : given) {
            text += (text.empty() ? "(" : ", ") + key;
        }
        return text + ")";
    }
};

// A native's answer, of whichever shape: null, an array's elements, or a scalar's value.
using Answer = dravel::shapes::JavaAnswer;
using Allowed = dravel::shapes::Allowed;

struct Call;

// The words of a check whose host lookup threw.
inline constexpr const char* kHostThrew = "the host's own lookup threw a C++ exception (its message is not shown): the "
                                   "bridge answers null, with an IllegalStateException described";

// A native as the checks ask it: the table's line, and what the check of its shape (shapes/) decides. natives() holds
// one for each line of Natives.def, in its order.
struct Native {
    dravel::natives::Native table;
    std::string signature;  // its JNI method signature
    Answer (*call)(JNIEnv* env, jclass receiver, jmethodID method, const jvalue* arguments, dravel::shapes::ReadArray read);
    std::string (*differs)(const Answer& bridge, const Probes::Answer& host);
    std::vector<std::u16string> (*secrets)(const Probes::Answer& host);
    // Asks the host and the bridge for the keys, each check on its line; the call, with the bridge's answer,
    // when the bridge answered as the host does and the check passed.
    std::optional<Call> (*check)(CheckRecords& report, JNIEnv* env, const Probes& probes, const Native& native,
                                 const Keys& keys, Allowed allowed);
};
const std::vector<Native>& natives();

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
bool checkBridgeLoads(CheckRecords& report, JNIEnv* env, const std::string& libraryPath, const std::string& runpath);

// Every native, with keys that name nothing: a library that lacks the bridge's entry points fails here.
std::vector<Call> checkEntryPoints(CheckRecords& report, JNIEnv* env, const Probes& probes);

// The name of a native's check through the bridge for the keys, also when skipped.
std::string bridgeCheck(const Native& native, const Keys& keys);

// Calls a native with the keys in the caller's local frame; the answer, or why there is none (an exception
// left pending, described, or a complaint of the JNI checker), the exception's text framed for masking.
Answer askBridge(JNIEnv* env, const Native& native, const KeyUnits& keys, std::string& trouble);

}  // namespace hostcheck
