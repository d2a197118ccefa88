#pragma once

#include <jni.h>

#include <optional>
#include <string>
#include <vector>

#include "DravelNatives.h"
#include "checker/Probes.h"
#include "checker/CheckRecords.h"

namespace hostcheck {

using dravel::natives::Native;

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

// A native's answer: null, or the String[]'s elements, each null or a text; a String is one element.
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
bool checkBridgeLoads(CheckRecords& report, JNIEnv* env, const std::string& libraryPath, const std::string& runpath);

// The host's list for each of the keys of a list native, each on its own line, in the order of named: the
// host's answer, or none where its size() disagrees with its nodes (or its lookup threw).
std::vector<std::optional<Probes::Answer>> checkListSizes(CheckRecords& report, const Probes& probes, const Native& native,
                                                          const std::vector<Keys>& named);

// Through JDBCParameters' natives: the bridge's answer is the host's own, with nothing pending and no
// complaint of the JNI checker. Credentials pass only when the host holds them for the keys, or with
// allowDefault when the database's defaults answer; a list only when the host holds values for the keys, or
// with allowEmpty; a string only when the host holds one, or with allowEmpty. The call, with the bridge's
// answer, when the bridge answered as the host does.
std::optional<Call> checkCredentials(CheckRecords& report, JNIEnv* env, const Probes& probes, const Native& native,
                                     const Keys& keys, bool allowDefault);
// A list is judged against the host's answer that checkListSizes had for the keys.
std::optional<Call> checkList(CheckRecords& report, JNIEnv* env, const Native& native, const Probes::Answer& host,
                              const Keys& keys, bool allowEmpty);
std::optional<Call> checkString(CheckRecords& report, JNIEnv* env, const Probes& probes, const Native& native,
                                const Keys& keys, bool allowEmpty);
// Every native, with keys that name nothing: a library that lacks the bridge's entry points fails here.
std::vector<Call> checkEntryPoints(CheckRecords& report, JNIEnv* env, const Probes& probes);

// The name of a native's check through the bridge for the keys, also when skipped.
std::string bridgeCheck(const Native& native, const Keys& keys);

// Calls a native with the keys in the caller's local frame; the answer, or why there is none (an exception
// left pending, described, or a complaint of the JNI checker), the exception's text masked by secrets where
// given.
Answer askBridge(JNIEnv* env, const Native& native, const KeyUnits& keys, std::string& trouble,
                 const Secrets* secrets = nullptr);

}  // namespace hostcheck
