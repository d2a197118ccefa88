// libDravel.so as the broker's JVM loads and calls it, against the host's own answers for the keys given.
#include <algorithm>
#include <array>
#include <iostream>
#include <optional>
#include <set>

#include "Checks.h"
#include "JavaText.h"
#include "Jvm.h"
#include "Loaded.h"
#include "LocalFrame.h"

namespace hostcheck {
namespace {

constexpr const char* kParameters = "com/corvane/broker/jdbcnodes/JDBCParameters";
// Both natives called here take three strings and return a String[], so one signature serves for
// both. GetStaticMethodID matches it exactly: a native declared with another number of keys is not
// found under it.
constexpr const char* kNativeSignature = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)[Ljava/lang/String;";

std::string quoted(JNIEnv* env, const std::u16string& text) { return "\"" + utf8Of(env, text) + "\""; }

// The pending throwable as its toString() gives it, cleared; described too, so that its stack shows.
std::string takeThrowable(JNIEnv* env) {
    // The throwable is fetched first because ExceptionDescribe clears the pending exception as a
    // side effect. It must be cleared before toString() is called, as JNI permits only a few
    // functions while an exception is pending.
    const jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionDescribe();
    env->ExceptionClear();
    const auto text = static_cast<jstring>(callObject(env, thrown, "toString", "()Ljava/lang/String;", nullptr));
    // toString() can itself throw or return null. That second exception is cleared too, so the
    // caller gets a fixed text and a thread with nothing pending.
    if (text == nullptr || env->ExceptionCheck() == JNI_TRUE) {
        env->ExceptionClear();
        return "an exception (described above)";
    }
    return utf8Of(env, text);
}

// What to do about a loader's message, as README's troubleshooting table says.
std::string advice(const std::string& message) {
    // The wording of the dynamic loader or the JVM picks the advice by substring, and the first
    // match wins. A message that fits none of the three falls through to the README pointer.
    if (message.find("undefined symbol") != std::string::npos) {
        return "the host libraries found at run time lack an operation the bridge was built against: put the "
               "libraries it was built against first (fix DRAVEL_HOST_RUNPATH, or a stray LD_LIBRARY_PATH)";
    }
    if (message.find("cannot open shared object file") != std::string::npos) {
        return "a library is not found at run time: rebuild with DRAVEL_HOST_RUNPATH naming the host's folder";
    }
    if (message.find("java.library.path") != std::string::npos) {
        return "no libDravel.so there: install the runtime package, or give --library-path the folder that holds "
               "libDravel.so";
    }
    return "see README, \"Deploying against the broker's host\"";
}

std::string described(const LoadedObject& object) {
    return object.path + (object.soname.empty() ? "" : " (SONAME " + object.soname + ")");
}

// What went wrong on the JVM's side of a call, if anything: nothing is left pending after it.
std::string jvmTrouble(JNIEnv* env, int complaintsBefore) {
    // The exception is tested before the complaints, so a call that caused both is reported as an
    // exception.
    if (hadException(env)) {
        return "an exception was left pending (described above)";
    }
    // The count is compared with the one taken before the call, not with zero, so complaints from
    // earlier calls are not charged to this one: 2 before and 2 after is no trouble, 2 before and
    // 3 after is.
    if (Jvm::complaints() != complaintsBefore) {
        return "the JNI checker complained (see its output above)";
    }
    return "";
}

// Calls one of JDBCParameters' natives with the keys, in the caller's local frame. False, with the check
// failed, when the call left an exception pending or made the JNI checker complain.
bool callBridge(Report& report, const std::string& check, JNIEnv* env, const char* native, const Keys& keys,
                jobjectArray& result) {
    // Taken before the class lookup, so that a complaint about the lookups or about making the
    // argument strings fails the check as well as one about the native itself.
    const int complaintsBefore = Jvm::complaints();
    const jclass parameters = env->FindClass(kParameters);
    const jmethodID method = parameters == nullptr ? nullptr : env->GetStaticMethodID(parameters, native, kNativeSignature);
    std::array<jvalue, 3> arguments{};
    for (std::size_t part = 0; part < arguments.size(); ++part) {
        arguments.at(part).l = newJavaText(env, keys.units.at(part));  // NOLINT(cppcoreguidelines-pro-type-union-access): JNI's argument type
    }
    // Without a method there is nothing to call, and JNI must not be given a null method ID.
    // Otherwise the array is a local reference that lives only as long as the caller's frame;
    // callers read it only after a true return.
    result = method == nullptr ? nullptr
                               : static_cast<jobjectArray>(env->CallStaticObjectMethodA(parameters, method, arguments.data()));
    const std::string trouble = jvmTrouble(env, complaintsBefore);
    if (!trouble.empty()) {
        report.failed(check, trouble);
        return false;
    }
    return true;
}

// The text of an element of the bridge's answer, within its length; none for a null element.
std::optional<std::u16string> element(JNIEnv* env, jobjectArray array, jsize index) {
    const auto value = static_cast<jstring>(env->GetObjectArrayElement(array, index));
    // A null element stays distinct from an empty string: an empty optional never equals a host
    // text, so null where the host has "" counts as a difference.
    if (value == nullptr) {
        return std::nullopt;
    }
    std::u16string text = javaText(env, value);
    // GetObjectArrayElement makes a new local reference each time. Dropping it once the text is
    // copied keeps a walk over a long array from filling the caller's frame.
    env->DeleteLocalRef(value);
    return text;
}

// An element of the bridge's answer, for a report: its length only, as it may be a secret.
std::string lengthOf(const std::optional<std::u16string>& got) {
    return got ? "of " + std::to_string(got->size()) + " units" : "null";
}

constexpr const char* kHostThrew = "the host's own lookup threw a C++ exception (its message is not shown): the "
                                   "bridge answers null, with an IllegalStateException described";

}  // namespace

// Fills keys.units from keys.given by way of Java strings, giving the UTF-16 form that both the
// host probes and the bridge are asked with. It stops at the first key that can't be decoded;
// units of the keys before it are then already written, so keys is usable only after true.
bool decodeKeys(JNIEnv* env, Keys& keys) {
    const dravel::LocalFrame frame(env, kCheckReferences);
    for (std::size_t part = 0; part < keys.units.size(); ++part) {
        std::string complaint;
        const jstring text = decodeUtf8(env, keys.given.at(part), complaint);
        if (text == nullptr) {
            // Keys are counted from 1 for the operator: index 0 is reported as key 1 of 3.
            std::cerr << "dravel-host-check: key " << part + 1 << " of 3 is not UTF-8 text, " << complaint << "\n";
            return false;
        }
        keys.units.at(part) = javaText(env, text);
    }
    return true;
}

bool checkBridgeLoads(Report& report, JNIEnv* env, const std::string& libraryPath) {
    const std::string check = "libDravel.so loads as the broker's JVM loads it (System.loadLibrary from " + libraryPath + ")";
    // This snapshot must come before the class is looked up. Taken later, it would already hold
    // the bridge and its libraries, and nothing would appear as newly loaded.
    std::set<std::string> before;
    for (const LoadedObject& object : loadedObjects()) {
        before.insert(object.path);
    }
    const dravel::LocalFrame frame(env, kCheckReferences);
    const jclass parameters = env->FindClass(kParameters);
    // Initializing the class runs its System.loadLibrary("Dravel").
    if (parameters == nullptr || env->GetStaticMethodID(parameters, "getNamedExternalResourceData", kNativeSignature) == nullptr) {
        // A failed load or a missing method leaves a throwable, whose text chooses the advice. The
        // fixed text covers a null result with nothing pending.
        const std::string message = env->ExceptionCheck() == JNI_TRUE ? takeThrowable(env) : "no such class or method";
        report.failed(check, message + ": " + advice(message));
        return false;
    }
    // What came with it: the objects newly loaded that it needs, and that they need in turn.
    std::vector<LoadedObject> loaded = loadedObjects();
    // Objects are told apart by path. A library that was in the process before the bridge is
    // dropped here, so it is not listed as having come with it even if the bridge needs it.
    loaded.erase(std::remove_if(loaded.begin(), loaded.end(),
                                [&](const LoadedObject& object) { return before.count(object.path) != 0; }),
                 loaded.end());
    // rfind from position 0 tests for a prefix, so a versioned SONAME such as libDravel.so.1
    // matches too.
    const auto bridge = std::find_if(loaded.begin(), loaded.end(), [](const LoadedObject& object) {
        return object.soname.rfind("libDravel.so", 0) == 0;
    });
    // The class initialized, so the load succeeded even if no newly loaded object carries that
    // SONAME. The check still passes, only without paths or dependencies.
    if (bridge == loaded.end()) {
        report.passed(check, "loaded libDravel.so");
        return true;
    }
    std::set<std::string> wanted(bridge->needed.begin(), bridge->needed.end());
    std::string with;
    // Passes repeat until one adds nothing, because an object may be listed before the one that
    // needs it. With C, bridge, B loaded, where the bridge needs B and B needs C, the first pass
    // reports B and makes C wanted, the second reports C, and the third ends the loop.
    for (bool more = true; more;) {
        more = false;
        for (LoadedObject& object : loaded) {
            if (!object.path.empty() && wanted.count(object.soname) != 0) {
                with += (with.empty() ? "" : ", ") + described(object);
                wanted.insert(object.needed.begin(), object.needed.end());
                // The emptied path keeps the object from matching again. Without it each pass
                // would find the same objects and the loop would not end.
                object.path.clear();  // reported
                more = true;
            }
        }
    }
    report.passed(check, "loaded " + described(*bridge) + (with.empty() ? "" : "; with it " + with));
    return true;
}

// Tries the key sets in order and judges the first list the host holds. False means that the host
// threw or that its list contradicts itself; a skipped check returns true.
bool checkListSize(Report& report, const Probes& probes, const std::vector<Keys>& named) {
    const char* const check = "host list: size() equals the nodes walked";
    for (const Keys& keys : named) {
        const Probes::List list = probes.list(keys.units);
        if (list.answer == dravelThrew) {
            report.failed(check, std::string("for ") + keys.shown() + " " + kHostThrew);
            return false;
        }
        if (list.answer == dravelNothing) {
            // Keys with nothing held give no list to measure, so the next set is tried.
            continue;
        }
        // The two counts come by different routes, size() and the walk over the nodes. If size()
        // says 5 and the walk finds 3, list contents can't be relied on as the expected answer for
        // the bridge.
        if (list.size != list.values.size()) {
            report.failed(check, "for " + keys.shown() + " size() says " + std::to_string(list.size) + ", the list has " +
                                     std::to_string(list.values.size()) +
                                     " nodes: the host and this build disagree on the C++ standard library's ABI or build mode");
            return false;
        }
        report.passed(check, std::to_string(list.values.size()) + " values for " + keys.shown());
        // One list that agrees is enough, since the ABI belongs to the builds and not to the keys.
        // Later key sets are not looked up here.
        return true;
    }
    // Reached both when no key sets were given and when the host held nothing for each of them.
    report.skipped(check, "no --named keys that the host holds data for were given");
    return true;
}

void checkResource(Report& report, JNIEnv* env, const Probes& probes, const Keys& keys, bool allowDefault) {
    const std::string check = resourceCheck(keys);
    // The host is asked directly first and its answer is the expected one. If it threw, there is
    // nothing to compare with and the bridge is not called.
    const Probes::Credentials host = probes.credentials(keys.units);
    if (host.answer == dravelThrew) {
        report.failed(check, kHostThrew);
        return;
    }

    const dravel::LocalFrame frame(env, kCheckReferences);
    jobjectArray result = nullptr;
    if (!callBridge(report, check, env, "getResourceUserAndPassword", keys, result)) {
        return;
    }
    // Null is tested first because GetArrayLength must not be given a null array. The exact length
    // of 2 makes both element reads below valid.
    if (result == nullptr || env->GetArrayLength(result) != 2) {
        report.failed(check, result == nullptr ? "the bridge gave null" : "the bridge's array is not of length 2");
        return;
    }
    const std::optional<std::u16string> bridgeUser = element(env, result, 0);
    const std::optional<std::u16string> bridgePassword = element(env, result, 1);
    // On a mismatch neither user is shown: whatever came back as one may be a password.
    if (bridgeUser != host.user) {
        report.failed(check, "the bridge's user is " + lengthOf(bridgeUser) + ", the host's of " +
                                 std::to_string(host.user.size()) + " units, and they differ");
        return;
    }
    if (bridgePassword != host.password) {
        report.failed(check, "the bridge's password is " + lengthOf(bridgePassword) + ", the host's of " +
                                 std::to_string(host.password.size()) + " units, and they differ");
        return;
    }
    // Built only after both values matched, so the user shown is known to equal the host's user.
    // Of the password only the length appears, for example: user "app", a password of 8 units.
    const std::string answer = "user " + quoted(env, host.user) + ", a password of " + std::to_string(host.password.size()) + " units";
    if (host.answer == dravelFound) {
        report.passed(check, answer + ", held for the resource, as the host answers");
        return;
    }
    // A throw and a found answer have both returned by now, so what remains is the fallback. Only
    // when user and password are both empty is it called empty credentials; a user with an empty
    // password still counts as the database's defaults.
    const std::string kind = host.user.empty() && host.password.empty()
                                 ? std::string("empty credentials")
                                 : "the database's default credentials (" + answer + ")";
    // The bridge already agrees with the host at this point. Failing here says that the keys
    // reached no credentials of their own, which the operator may accept with --allow-default.
    if (allowDefault) {
        report.passed(check, "the host holds none for the resource; " + kind + ", as the host answers (--allow-default)");
    } else {
        report.failed(check, "the host holds no credentials for this resource and the lookup fell back to " + kind +
                                 ": check the keys, or give --allow-default if the defaults are meant");
    }
}

void checkNamed(Report& report, JNIEnv* env, const Probes& probes, const Keys& keys) {
    const std::string check = namedCheck(keys);
    const Probes::List host = probes.list(keys.units);
    if (host.answer == dravelThrew) {
        report.failed(check, kHostThrew);
        return;
    }
    const bool found = host.answer == dravelFound;

    const dravel::LocalFrame frame(env, kCheckReferences);
    jobjectArray result = nullptr;
    if (!callBridge(report, check, env, "getNamedExternalResourceData", keys, result)) {
        return;
    }
    if (!found || result == nullptr) {
        // Of the cases that enter this block, null for nothing held is agreement; null for a held
        // list, or an array for nothing held, is a mismatch.
        if (found != (result != nullptr)) {
            report.failed(check, found ? "the bridge gave null, the host holds " + std::to_string(host.values.size()) + " values"
                                       : "the bridge gave an array, the host holds nothing");
        } else {
            report.passed(check, "null (nothing held), as the host answers");
        }
        return;
    }
    const auto length = static_cast<std::size_t>(env->GetArrayLength(result));
    // Equal lengths are settled before the loop, which indexes host.values without a bounds check.
    // A held but empty list matched by an empty array skips the loop and passes as 0 values.
    if (length != host.values.size()) {
        report.failed(check, "the bridge gave " + std::to_string(length) + " values, the host holds " +
                                 std::to_string(host.values.size()));
        return;
    }
    for (std::size_t index = 0; index < length; ++index) {
        const std::optional<std::u16string> got = element(env, result, static_cast<jsize>(index));
        // Order counts, since elements are compared by position, and the first difference ends the
        // check, so a report names a single index.
        if (got != host.values[index]) {
            // Values are not shown: one may be a URL that holds a password.
            report.failed(check, "value " + std::to_string(index) + " is " + lengthOf(got) + ", the host's of " +
                                     std::to_string(host.values[index].size()) + " units, and they differ");
            return;
        }
    }
    report.passed(check, std::to_string(length) + " values, as the host holds them");
}

}  // namespace hostcheck
