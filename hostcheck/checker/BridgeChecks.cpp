// libDravel.so as the broker's JVM loads and calls it, against the host's own answers for the keys given.
#include <algorithm>
#include <set>

#include "checker/Checks.h"
#include "checker/JavaCalls.h"
#include "checker/Jvm.h"
#include "checker/Loaded.h"
#include "LocalFrame.h"
#include "common/Shown.h"
#include "shapes/ShapeChecks.h"

namespace hostcheck {
namespace {

// The class that declares the natives, in the slashed form that FindClass takes. checkBridgeLoads
// initializes it to load the library and askBridge calls through it, so both depend on this one
// name.
constexpr const char* kParameters = "com/corvane/broker/jdbcnodes/JDBCParameters";

// The pending throwable as its toString() gives it, cleared; described too, so that its stack shows.
std::string takeThrowable(JNIEnv* env) {
    // The reference is taken first, because clearing drops the pending exception. Clearing must
    // come before toString() is called, since JNI allows hardly any call while an exception is
    // pending.
    const jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionDescribe();
    env->ExceptionClear();
    const auto text = static_cast<jstring>(callObject(env, thrown, "toString", "()Ljava/lang/String;", nullptr));
    // toString() is Java code and can itself throw or return null. The second exception is cleared
    // too, so that the caller goes on with nothing pending.
    if (text == nullptr || env->ExceptionCheck() == JNI_TRUE) {
        env->ExceptionClear();
        return "an exception (described below)";
    }
    return utf8Of(env, text);
}

// The library that the loader could not find, from its message ("libx.so.5: cannot open shared object file").
std::string missingLibrary(const std::string& message) {
    // For "a: libx.so.5: cannot open shared object file", end is 12 and the last space before it
    // is at 2, so the nine characters from 3 on are taken: "libx.so.5". Without a space before it,
    // the name starts at 0.
    const std::size_t end = message.find(": cannot open shared object file");
    const std::size_t start = message.rfind(' ', end);
    return message.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1));
}

// What to do about a loader's message.
std::string advice(const std::string& message, const std::string& runpath) {
    // The first match wins, and each test looks for a fragment of the loader's or the JVM's
    // wording. A message that matches none gets the general pointer at the end.
    if (message.find("undefined symbol") != std::string::npos) {
        return "the host libraries found at run time lack an operation the bridge was built against: put the "
               "libraries it was built against first (fix DRAVEL_HOST_RUNPATH, or a stray LD_LIBRARY_PATH)";
    }
    if (message.find("cannot open shared object file") != std::string::npos) {
        return missingLibrary(message) + " is not found where libDravel.so has the loader look (RUNPATH " +
               (runpath.empty() ? "none" : runpath) +
               ", then the system's folders): put the host's libraries there, or rebuild with DRAVEL_HOST_RUNPATH "
               "naming the folder that holds them";
    }
    // The JVM words it this way when no folder of java.library.path has the file, so the system's
    // loader was not reached.
    if (message.find("java.library.path") != std::string::npos) {
        return "no libDravel.so there: install the runtime package, or give --library-path the folder that holds "
               "libDravel.so";
    }
    if (message.find("wrong ELF class") != std::string::npos || message.find("invalid ELF header") != std::string::npos) {
        return "that libDravel.so is not a library for this machine and JVM";
    }
    return "see the troubleshooting section of dravel-host-check(1)";
}

std::string described(const LoadedObject& object) {
    return object.path + (object.soname.empty() ? "" : " (SONAME " + object.soname + ")");
}

// The text of an element of the bridge's answer, within its length; none for a null element.
std::optional<std::u16string> element(JNIEnv* env, jobjectArray array, jsize index) {
    const auto value = static_cast<jstring>(env->GetObjectArrayElement(array, index));
    if (value == nullptr) {
        return std::nullopt;
    }
    std::u16string text = dravel::javaText(env, value);
    // Released at once, so that a long array doesn't pile up one local reference for each element.
    env->DeleteLocalRef(value);
    return text;
}

// A String[] answer, or null, as its elements; not read while the call left an exception pending (which the
// caller reports).
Answer elements(JNIEnv* env, jobjectArray array) {
    Answer answer;
    if (env->ExceptionCheck() == JNI_FALSE && array != nullptr) {
        // From here on the answer is present even with no elements: a zero-length array gives an
        // empty list, a null array gives none, and a comparison can tell the two apart.
        answer.emplace();
        const jsize length = env->GetArrayLength(array);
        for (jsize index = 0; index < length; ++index) {
            answer->push_back(element(env, array, index));
        }
    }
    return answer;
}

constexpr const char* kHostThrew = "the host's own lookup threw a C++ exception (its message is not shown): the "
                                   "bridge answers null, with an IllegalStateException described";

// Puts a shape's verdict on the report under that check's name. Any outcome other than passed or
// skipped counts as a failure.
void record(CheckRecords& report, const std::string& check, const dravel::shapes::Verdict& verdict) {
    using Outcome = dravel::shapes::Verdict::Outcome;
    if (verdict.outcome == Outcome::passed) {
        report.passed(check, verdict.words);
    } else if (verdict.outcome == Outcome::skipped) {
        report.skipped(check, verdict.words);
    } else {
        report.failed(check, verdict.words);
    }
}

// The host's answer for the keys, asked on the current check's line; none, the check failed, when it threw.
std::optional<Probes::Answer> hostAnswer(CheckRecords& report, const Probes& probes, const Native& native,
                                         const Keys& keys, const std::string& check) {
    Probes::Answer host = probes.ask(native.table, keys.units);
    if (host.held == Probes::Answer::Held::threw) {
        report.failed(check, kHostThrew);
        return std::nullopt;
    }
    // Handed to the report before the bridge is asked, so that masking already knows these values
    // when a later text of this check might contain them.
    report.secrets(native.secrets(host));
    return host;
}

// Through a native: the bridge's answer is the host's own, with nothing pending and no complaint of the JNI
// checker, and the shape judges the host's answer. A shape with a check of the host's own answer has it on a
// line of its own first, and the bridge is asked only when that did not fail.
template <typename Checked>
std::optional<Call> checkNative(CheckRecords& report, JNIEnv* env, const Probes& probes, const Native& native,
                                const Keys& keys, Allowed allowed) {
    // Named before the host's own check runs, because a failure there still has to record this
    // check as skipped.
    const std::string check = bridgeCheck(native, keys);
    std::optional<Probes::Answer> host;
    // Decided at compile time for each shape. Both branches either leave host filled or return,
    // which the dereferences of host further down rely on.
    if constexpr (Checked::hostCheck != nullptr) {
        const std::string hostCheck = std::string(native.table.name) + "'s host list for " + keys.shown() + ": " + Checked::hostCheck;
        report.begin(hostCheck);
        host = hostAnswer(report, probes, native, keys, hostCheck);
        // When the host threw, hostAnswer has already reported the failure. The empty failed
        // verdict only steers the code below, and the test on host keeps the check from being
        // recorded twice.
        const dravel::shapes::Verdict verdict =
            host ? Checked::judgeHost(*host) : dravel::shapes::Verdict{dravel::shapes::Verdict::Outcome::failed, ""};
        if (host) {
            record(report, hostCheck, verdict);
        }
        // Only a failure stops here. A skipped verdict on the host's list still lets the bridge be
        // asked.
        if (verdict.outcome == dravel::shapes::Verdict::Outcome::failed) {
            report.skipped(check, "not run: the host's list for these keys failed");
            return std::nullopt;
        }
        report.begin(check);
    } else {
        report.begin(check);
        host = hostAnswer(report, probes, native, keys, check);
        if (!host) {
            return std::nullopt;
        }
    }
    std::string trouble;
    Answer bridge = askBridge(env, native, keys.units, trouble, &report.seen());
    // The answers are compared only after a clean call, so that a pending exception or a checker
    // complaint stays the reported reason and is not replaced by a mere difference.
    if (trouble.empty()) {
        trouble = Checked::differs(bridge, *host);
    }
    if (!trouble.empty()) {
        report.failed(check, trouble);
        return std::nullopt;
    }
    // Judged only once the bridge is known to agree with the host, so a verdict on the host's
    // answer holds for the bridge's too. The callback lets the shape quote a value only in its
    // masked form.
    const dravel::shapes::Verdict verdict =
        Checked::judge(*host, allowed, [&report](const std::u16string& units) { return report.masked(utf8(units)); });
    record(report, check, verdict);
    // A skipped verdict gives no Call either: callers get back only calls that passed.
    if (verdict.outcome != dravel::shapes::Verdict::Outcome::passed) {
        return std::nullopt;
    }
    return Call{&native, keys, std::move(bridge)};
}

// Builds the row for one native from its table entry and the check of its shape. The signature
// repeats the String type once per key: two keys give "(Ljava/lang/String;Ljava/lang/String;)"
// followed by the shape's Java return type. GetStaticMethodID needs an exact match with the Java
// declaration.
template <typename Table>
Native nativeOf() {
    using Checked = dravel::shapes::ShapeCheck<typename Table::Shape>;
    std::string signature = "(";
    for (std::size_t key = 0; key < Table::native.keys; ++key) {
        signature += "Ljava/lang/String;";
    }
    return {Table::native, signature + ")" + Checked::javaType, &Checked::call, &Checked::differs, &Checked::secrets,
            &checkNative<Checked>};
}

}  // namespace

// Built on the first call and then kept for the life of the process. Each Call holds a pointer
// into this list and checkEntryPoints compares addresses in it, so it must not be copied per call
// or changed after it is built.
const std::vector<Native>& natives() {
    static const std::vector<Native> all = {
// NOLINTNEXTLINE(cppcoreguidelines-macro-usage): each line of the table
#define DRAVEL_NATIVE(NAME, ...) nativeOf<dravel::natives::NAME>(),
#include "Natives.def"
#undef DRAVEL_NATIVE
    };
    return all;
}

// One source for the check's name, so that its begin, failure, skip and pass all carry the same
// text.
std::string bridgeCheck(const Native& native, const Keys& keys) {
    return std::string(native.table.name) + " through the bridge for " + keys.shown();
}

// Calls one native with the keys as new Java strings. The caller passes trouble in empty and must
// test it before using the result: it is set only when something went wrong, and after a checker
// complaint the answer is still returned. Without secrets, the text of an exception goes into
// trouble unmasked.
Answer askBridge(JNIEnv* env, const Native& native, const KeyUnits& keys, std::string& trouble,
                 const Secrets* secrets) {
    const dravel::LocalFrame frame(env, kCheckReferences);
    // The counter covers the whole process and is never reset, so only a change across this call
    // says anything about it.
    const int complaintsBefore = Jvm::complaints();
    const jclass parameters = env->FindClass(kParameters);
    // A class or method that isn't found leaves its exception pending. The arguments and the call
    // are then skipped, and the exception test below reports the cause.
    const jmethodID method = parameters == nullptr ? nullptr
                                                   : env->GetStaticMethodID(parameters, native.table.name,
                                                                            native.signature.c_str());
    std::vector<jvalue> arguments(keys.size());
    for (std::size_t part = 0; method != nullptr && part < arguments.size(); ++part) {
        arguments.at(part).l = dravel::newJavaText(env, keys.at(part));  // NOLINT(cppcoreguidelines-pro-type-union-access): JNI's argument type
    }
    Answer answer = method == nullptr ? Answer() : native.call(env, parameters, method, arguments.data(), &elements);
    if (env->ExceptionCheck() == JNI_TRUE) {
        const std::string thrown = takeThrowable(env);
        trouble = "an exception was left pending: " + (secrets == nullptr ? thrown : secrets->maskedForLine(thrown));
        return std::nullopt;
    }
    if (Jvm::complaints() != complaintsBefore) {
        trouble = "the JNI checker complained (its words are shown under this line)";
    }
    return answer;
}

// Fills units from the given texts, one for one. It stops at the first key that can't be decoded,
// which leaves the later units empty, so units must not be used after false.
bool decodeKeys(JNIEnv* env, Keys& keys, std::string& complaint) {
    const dravel::LocalFrame frame(env, kCheckReferences);
    keys.units.resize(keys.given.size());
    for (std::size_t part = 0; part < keys.units.size(); ++part) {
        const jstring text = decodeUtf8(env, keys.given.at(part), complaint);
        if (text == nullptr) {
            // The position goes in front of what decodeUtf8 wrote. For the second of three keys
            // the complaint starts "key 2 of 3 is not UTF-8 text, ".
            complaint.insert(0, "key " + std::to_string(part + 1) + " of " + std::to_string(keys.given.size()) +
                                    " is not UTF-8 text, ");
            return false;
        }
        keys.units.at(part) = dravel::javaText(env, text);
    }
    return true;
}

bool checkBridgeLoads(CheckRecords& report, JNIEnv* env, const std::string& libraryPath, const std::string& runpath) {
    const std::string check = "libDravel.so loads as the broker's JVM loads it (System.loadLibrary from " + libraryPath + ")";
    report.begin(check);
    // Taken before the class is touched, since anything loaded afterwards is credited to the
    // bridge.
    std::set<std::string> before;
    for (const LoadedObject& object : loadedObjects()) {
        before.insert(object.path);
    }
    const dravel::LocalFrame frame(env, kCheckReferences);
    const jclass parameters = env->FindClass(kParameters);
    // Initializing the class runs its System.loadLibrary("Dravel").
    const Native& any = natives().front();
    // Any native would do: looking up a static method makes the JVM initialize the class, and a
    // load that fails there shows as a null result with an exception pending.
    if (parameters == nullptr || env->GetStaticMethodID(parameters, any.table.name, any.signature.c_str()) == nullptr) {
        const std::string message =
            env->ExceptionCheck() == JNI_TRUE ? report.masked(takeThrowable(env)) : "no such class or method";
        report.failed(check, message + ": " + advice(message, runpath));
        return false;
    }
    // What came with it: the objects newly loaded that it needs, and that they need in turn.
    std::vector<LoadedObject> loaded = loadedObjects();
    loaded.erase(std::remove_if(loaded.begin(), loaded.end(),
                                [&](const LoadedObject& object) { return before.count(object.path) != 0; }),
                 loaded.end());
    // Matches the start of the SONAME, so a versioned name such as libDravel.so.1 counts as well.
    const auto bridge = std::find_if(loaded.begin(), loaded.end(), [](const LoadedObject& object) {
        return object.soname.rfind("libDravel.so", 0) == 0;
    });
    // The library loaded, but no new object carries that SONAME, for instance because the class
    // had been initialized earlier. The check passes without the details.
    if (bridge == loaded.end()) {
        report.passed(check, "loaded libDravel.so");
        return true;
    }
    std::set<std::string> wanted(bridge->needed.begin(), bridge->needed.end());
    std::string with;
    // Repeats until a pass adds nothing, because the list need not be in order of need. If the
    // bridge needs A, A needs B, and B is listed first, the first pass reports A and the second B.
    // Clearing a path keeps an object from being reported twice and makes the loop end.
    for (bool more = true; more;) {
        more = false;
        for (LoadedObject& object : loaded) {
            if (!object.path.empty() && wanted.count(object.soname) != 0) {
                with += (with.empty() ? "" : ", ") + described(object);
                wanted.insert(object.needed.begin(), object.needed.end());
                object.path.clear();  // reported
                more = true;
            }
        }
    }
    report.passed(check, "loaded " + described(*bridge) + (with.empty() ? "" : "; with it " + with));
    return true;
}

// One check covers the whole table: the first native that fails ends it, and the calls gathered so
// far are dropped, so the result is either a call for each native or empty.
std::vector<Call> checkEntryPoints(CheckRecords& report, JNIEnv* env, const Probes& probes) {
    const std::string check = "the bridge's entry points answer as the host does, for keys that name nothing";
    report.begin(check);
    const std::vector<std::string> nothingWords = {"dravel-host-check: no such key", "dravel-host-check: no such database",
                                                   "no such identity"};
    std::vector<Call> calls;
    std::string names;
    for (const Native& native : natives()) {
        Keys nothing;
        for (std::size_t part = 0; part < native.table.keys; ++part) {
            // Keys past the third get a numbered word, so a fourth becomes "dravel-host-check: no
            // such key 4".
            const std::string word = part < nothingWords.size()
                                         ? nothingWords.at(part)
                                         : "dravel-host-check: no such key " + std::to_string(part + 1);
            nothing.given.push_back(word);
            // Widening char by char gives correct UTF-16 only because these words are plain ASCII.
            nothing.units.emplace_back(word.begin(), word.end());
        }
        const Probes::Answer host = probes.ask(native.table, nothing.units);
        report.secrets(host.values);
        if (host.held == Probes::Answer::Held::threw) {
            report.failed(check, kHostThrew);
            return {};
        }
        std::string trouble;
        Answer bridge = askBridge(env, native, nothing.units, trouble, &report.seen());
        if (trouble.empty()) {
            trouble = native.differs(bridge, host);
        }
        if (!trouble.empty()) {
            report.failed(check, std::string(native.table.name) + ": " + trouble);
            return {};
        }
        calls.push_back({&native, nothing, std::move(bridge)});
        // Joins the names as a sentence would: three natives give "a, b and c". The last is
        // recognized by its address in the list.
        names += std::string(names.empty() ? "" : &native == &natives().back() ? " and " : ", ") + native.table.name;
    }
    report.passed(check, names);
    return calls;
}

}  // namespace hostcheck
