// libDravel.so as the broker's JVM loads and calls it, against the host's own answers for the keys given.
#include <algorithm>
#include <set>

#include "checker/Checks.h"
#include "checker/JavaText.h"
#include "checker/Jvm.h"
#include "checker/Loaded.h"
#include "LocalFrame.h"
#include "common/Shown.h"

namespace hostcheck {
namespace {

constexpr const char* kParameters = "com/corvane/broker/jdbcnodes/JDBCParameters";

// The pending throwable as its toString() gives it, cleared; described too, so that its stack shows.
std::string takeThrowable(JNIEnv* env) {
    const jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionDescribe();
    env->ExceptionClear();
    const auto text = static_cast<jstring>(callObject(env, thrown, "toString", "()Ljava/lang/String;", nullptr));
    if (text == nullptr || env->ExceptionCheck() == JNI_TRUE) {
        env->ExceptionClear();
        return "an exception (described below)";
    }
    return utf8Of(env, text);
}

// The library that the loader could not find, from its message ("libx.so.5: cannot open shared object file").
std::string missingLibrary(const std::string& message) {
    const std::size_t end = message.find(": cannot open shared object file");
    const std::size_t start = message.rfind(' ', end);
    return message.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1));
}

// What to do about a loader's message.
std::string advice(const std::string& message, const std::string& runpath) {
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
    std::u16string text = javaText(env, value);
    env->DeleteLocalRef(value);
    return text;
}

// An element of an answer, for a report: its length only, as it may be a secret.
std::string lengthOf(const std::optional<std::u16string>& got) {
    return got ? "of " + std::to_string(got->size()) + " units" : "null";
}

constexpr const char* kHostThrew = "the host's own lookup threw a C++ exception (its message is not shown): the "
                                   "bridge answers null, with an IllegalStateException described";

// Whether the bridge's answer for credentials is the host's, and if not, why (lengths only).
std::string credentialsDiffer(const Answer& bridge, const Probes::Answer& host) {
    const std::u16string& user = host.values.at(0);
    const std::u16string& password = host.values.at(1);
    if (!bridge) {
        return "the bridge gave null";
    }
    if (bridge->size() != 2) {
        return "the bridge's array is not of length 2";
    }
    // Neither user is shown: whatever came back as one may be a password.
    if ((*bridge)[0] != user) {
        return "the bridge's user is " + lengthOf((*bridge)[0]) + ", the host's of " + std::to_string(user.size()) +
               " units, and they differ";
    }
    if ((*bridge)[1] != password) {
        return "the bridge's password is " + lengthOf((*bridge)[1]) + ", the host's of " +
               std::to_string(password.size()) + " units, and they differ";
    }
    return "";
}

std::string listDiffers(const Answer& bridge, const Probes::Answer& host) {
    const bool found = host.answer == dravelFound;
    if (!found || !bridge) {
        if (found == bridge.has_value()) {
            return "";
        }
        return found ? "the bridge gave null, the host holds " + std::to_string(host.values.size()) + " values"
                     : "the bridge gave an array, the host holds nothing";
    }
    if (bridge->size() != host.values.size()) {
        return "the bridge gave " + std::to_string(bridge->size()) + " values, the host holds " +
               std::to_string(host.values.size());
    }
    for (std::size_t index = 0; index < bridge->size(); ++index) {
        if ((*bridge)[index] != host.values[index]) {
            // Values are not shown: one may be a URL that holds a password.
            return "value " + std::to_string(index) + " is " + lengthOf((*bridge)[index]) + ", the host's of " +
                   std::to_string(host.values[index].size()) + " units, and they differ";
        }
    }
    return "";
}

// Whether the bridge's string is the host's, and if not, why (lengths only: the value may be a secret).
std::string stringDiffers(const Answer& bridge, const Probes::Answer& host) {
    const bool found = host.answer == dravelFound;
    if (!found || !bridge) {
        if (found == bridge.has_value()) {
            return "";
        }
        return found ? "the bridge gave null, the host holds a value of " + std::to_string(host.values.at(0).size()) +
                           " units"
                     : "the bridge gave a value, the host holds none";
    }
    if (bridge->at(0) != host.values.at(0)) {
        return "the bridge's value is " + lengthOf(bridge->at(0)) + ", the host's of " +
               std::to_string(host.values.at(0).size()) + " units, and they differ";
    }
    return "";
}

// Whether the bridge's answer is the host's, by the native's shape, and if not, why.
std::string answerDiffers(const Native& native, const Answer& bridge, const Probes::Answer& host) {
    switch (native.shape) {
        case dravel::Shape::credentials:
            return credentialsDiffer(bridge, host);
        case dravel::Shape::list:
            return listDiffers(bridge, host);
        case dravel::Shape::string:
            break;
    }
    return stringDiffers(bridge, host);
}

}  // namespace

std::string bridgeCheck(const Native& native, const Keys& keys) {
    switch (native.shape) {
        case dravel::Shape::credentials:
            return "credentials through the bridge for " + keys.shown();
        case dravel::Shape::list:
            return "named data through the bridge for " + keys.shown();
        case dravel::Shape::string:
            break;
    }
    return std::string(native.name) + " through the bridge for " + keys.shown();
}

Answer askBridge(JNIEnv* env, const Native& native, const KeyUnits& keys, std::string& trouble,
                 const Secrets* secrets) {
    const dravel::LocalFrame frame(env, kCheckReferences);
    const int complaintsBefore = Jvm::complaints();
    const jclass parameters = env->FindClass(kParameters);
    const jmethodID method =
        parameters == nullptr ? nullptr : env->GetStaticMethodID(parameters, native.name, native.signature);
    std::vector<jvalue> arguments(keys.size());
    for (std::size_t part = 0; method != nullptr && part < arguments.size(); ++part) {
        arguments.at(part).l = newJavaText(env, keys.at(part));  // NOLINT(cppcoreguidelines-pro-type-union-access): JNI's argument type
    }
    const jobject result = method == nullptr ? nullptr : env->CallStaticObjectMethodA(parameters, method, arguments.data());
    if (env->ExceptionCheck() == JNI_TRUE) {
        const std::string thrown = takeThrowable(env);
        trouble = "an exception was left pending: " + (secrets == nullptr ? thrown : secrets->maskedForLine(thrown));
        return std::nullopt;
    }
    Answer answer;
    if (result != nullptr && native.shape == dravel::Shape::string) {
        answer.emplace();
        answer->emplace_back(javaText(env, static_cast<jstring>(result)));
    } else if (result != nullptr) {
        const auto array = static_cast<jobjectArray>(result);
        answer.emplace();
        const jsize length = env->GetArrayLength(array);
        for (jsize index = 0; index < length; ++index) {
            answer->push_back(element(env, array, index));
        }
    }
    if (Jvm::complaints() != complaintsBefore) {
        trouble = "the JNI checker complained (its words are shown under this line)";
    }
    return answer;
}

bool decodeKeys(JNIEnv* env, Keys& keys, std::string& complaint) {
    const dravel::LocalFrame frame(env, kCheckReferences);
    keys.units.resize(keys.given.size());
    for (std::size_t part = 0; part < keys.units.size(); ++part) {
        const jstring text = decodeUtf8(env, keys.given.at(part), complaint);
        if (text == nullptr) {
            complaint.insert(0, "key " + std::to_string(part + 1) + " of " + std::to_string(keys.given.size()) +
                                    " is not UTF-8 text, ");
            return false;
        }
        keys.units.at(part) = javaText(env, text);
    }
    return true;
}

bool checkBridgeLoads(CheckRecords& report, JNIEnv* env, const std::string& libraryPath, const std::string& runpath) {
    const std::string check = "libDravel.so loads as the broker's JVM loads it (System.loadLibrary from " + libraryPath + ")";
    report.begin(check);
    std::set<std::string> before;
    for (const LoadedObject& object : loadedObjects()) {
        before.insert(object.path);
    }
    const dravel::LocalFrame frame(env, kCheckReferences);
    const jclass parameters = env->FindClass(kParameters);
    // Initializing the class runs its System.loadLibrary("Dravel").
    const Native& any = dravel::natives::kAll.front();
    if (parameters == nullptr || env->GetStaticMethodID(parameters, any.name, any.signature) == nullptr) {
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
    const auto bridge = std::find_if(loaded.begin(), loaded.end(), [](const LoadedObject& object) {
        return object.soname.rfind("libDravel.so", 0) == 0;
    });
    if (bridge == loaded.end()) {
        report.passed(check, "loaded libDravel.so");
        return true;
    }
    std::set<std::string> wanted(bridge->needed.begin(), bridge->needed.end());
    std::string with;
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

std::vector<std::optional<Probes::Answer>> checkListSizes(CheckRecords& report, const Probes& probes, const Native& native,
                                                          const std::vector<Keys>& named) {
    std::vector<std::optional<Probes::Answer>> lists;
    for (const Keys& keys : named) {
        const std::string check = "host list for " + keys.shown() + ": size() equals the nodes walked";
        report.begin(check);
        Probes::Answer list = probes.ask(native, keys.units);
        report.secrets(list.values);
        if (list.answer == dravelThrew) {
            report.failed(check, kHostThrew);
            lists.emplace_back();
        } else if (list.answer == dravelNothing) {
            report.skipped(check, "the host holds no list for these keys");
            lists.emplace_back(std::move(list));
        } else if (list.size != list.values.size()) {
            report.failed(check, "size() says " + std::to_string(list.size) + ", the list has " +
                                     std::to_string(list.values.size()) +
                                     " nodes: the host and this build disagree on the C++ standard library's ABI or build mode");
            lists.emplace_back();
        } else {
            report.passed(check, std::to_string(list.values.size()) + " values");
            lists.emplace_back(std::move(list));
        }
    }
    return lists;
}

std::optional<Call> checkCredentials(CheckRecords& report, JNIEnv* env, const Probes& probes, const Native& native,
                                     const Keys& keys, bool allowDefault) {
    const std::string check = bridgeCheck(native, keys);
    report.begin(check);
    const Probes::Answer host = probes.ask(native, keys.units);
    if (host.answer == dravelThrew) {
        report.failed(check, kHostThrew);
        return std::nullopt;
    }
    const std::u16string& hostUser = host.values.at(0);
    const std::u16string& password = host.values.at(1);
    report.secrets({password});
    std::string trouble;
    Answer bridge = askBridge(env, native, keys.units, trouble, &report.seen());
    if (trouble.empty()) {
        trouble = credentialsDiffer(bridge, host);
    }
    if (!trouble.empty()) {
        report.failed(check, trouble);
        return std::nullopt;
    }
    Call call{&native, keys, std::move(bridge)};
    // A user that holds the password (a host that answers them swapped, say) would show it.
    const bool userShowsPassword = !password.empty() && hostUser.find(password) != std::u16string::npos;
    const std::string user =
        userShowsPassword ? "a user that holds the password (not shown)" : "user \"" + report.masked(utf8(hostUser)) + "\"";
    const std::string answer = user + ", a password of " + std::to_string(password.size()) + " units";
    if (host.answer == dravelFound) {
        report.passed(check, answer + ", held for the resource, as the host answers");
        return call;
    }
    const std::string kind = hostUser.empty() && password.empty()
                                 ? std::string("empty credentials")
                                 : "the database's default credentials (" + answer + ")";
    if (allowDefault) {
        report.passed(check, "the host holds none for the resource; " + kind + ", as the host answers (--allow-default)");
        return call;
    }
    report.failed(check, "the host holds no credentials for this resource and the lookup fell back to " + kind +
                             ": check the keys, or give --allow-default if the defaults are meant");
    return std::nullopt;
}

std::optional<Call> checkList(CheckRecords& report, JNIEnv* env, const Native& native, const Probes::Answer& host,
                              const Keys& keys, bool allowEmpty) {
    const std::string check = bridgeCheck(native, keys);
    report.begin(check);
    std::string trouble;
    Answer bridge = askBridge(env, native, keys.units, trouble, &report.seen());
    if (trouble.empty()) {
        trouble = listDiffers(bridge, host);
    }
    if (!trouble.empty()) {
        report.failed(check, trouble);
        return std::nullopt;
    }
    Call call{&native, keys, std::move(bridge)};
    if (host.answer == dravelFound && !host.values.empty()) {
        report.passed(check, std::to_string(host.values.size()) + " values, as the host holds them");
        return call;
    }
    const std::string what = host.answer == dravelFound ? "an empty list" : "nothing (null)";
    if (allowEmpty) {
        report.passed(check, "the host holds " + what + " for these keys, and the bridge answers so (--allow-empty)");
        return call;
    }
    report.failed(check, "the host holds " + what + " for these keys, and the broker's node would get no value: "
                         "check the keys, or give --allow-empty if that is meant");
    return std::nullopt;
}

std::optional<Call> checkString(CheckRecords& report, JNIEnv* env, const Probes& probes, const Native& native,
                                const Keys& keys, bool allowEmpty) {
    const std::string check = bridgeCheck(native, keys);
    report.begin(check);
    const Probes::Answer host = probes.ask(native, keys.units);
    report.secrets(host.values);
    if (host.answer == dravelThrew) {
        report.failed(check, kHostThrew);
        return std::nullopt;
    }
    std::string trouble;
    Answer bridge = askBridge(env, native, keys.units, trouble, &report.seen());
    if (trouble.empty()) {
        trouble = stringDiffers(bridge, host);
    }
    if (!trouble.empty()) {
        report.failed(check, trouble);
        return std::nullopt;
    }
    Call call{&native, keys, std::move(bridge)};
    // The value is not shown: it may be a secret.
    if (host.answer == dravelFound) {
        report.passed(check, "a value of " + std::to_string(host.values.at(0).size()) + " units, as the host holds it");
        return call;
    }
    if (allowEmpty) {
        report.passed(check, "the host holds nothing (null) for these keys, and the bridge answers so (--allow-empty)");
        return call;
    }
    report.failed(check, "the host holds nothing (null) for these keys, and the broker's node would get no value: "
                         "check the keys, or give --allow-empty if that is meant");
    return std::nullopt;
}

std::vector<Call> checkEntryPoints(CheckRecords& report, JNIEnv* env, const Probes& probes) {
    const std::string check = "the bridge's entry points answer as the host does, for keys that name nothing";
    report.begin(check);
    const std::vector<std::string> nothingWords = {"dravel-host-check: no such key", "dravel-host-check: no such database",
                                                   "no such identity"};
    std::vector<Call> calls;
    std::string names;
    for (const Native& native : dravel::natives::kAll) {
        Keys nothing;
        for (std::size_t part = 0; part < native.keys; ++part) {
            const std::string word = part < nothingWords.size()
                                         ? nothingWords.at(part)
                                         : "dravel-host-check: no such key " + std::to_string(part + 1);
            nothing.given.push_back(word);
            nothing.units.emplace_back(word.begin(), word.end());
        }
        const Probes::Answer host = probes.ask(native, nothing.units);
        report.secrets(host.values);
        if (host.answer == dravelThrew) {
            report.failed(check, kHostThrew);
            return {};
        }
        std::string trouble;
        Answer bridge = askBridge(env, native, nothing.units, trouble, &report.seen());
        if (trouble.empty()) {
            trouble = answerDiffers(native, bridge, host);
        }
        if (!trouble.empty()) {
            report.failed(check, std::string(native.name) + ": " + trouble);
            return {};
        }
        calls.push_back({&native, nothing, std::move(bridge)});
        names += std::string(names.empty() ? "" : &native == &dravel::natives::kAll.back() ? " and " : ", ") + native.name;
    }
    report.passed(check, names);
    return calls;
}

}  // namespace hostcheck
