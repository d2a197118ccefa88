// The host's list and libDravel.so's two entry points, for the keys the operator gave.
#include <com_corvane_broker_jdbcnodes_JDBCParameters.h>

#include <iterator>
#include <list>
#include <optional>

#include "Checks.h"
#include "Credentials.h"
#include "HostStrings.h"
#include "JavaText.h"
#include "Jvm.h"
#include "LocalFrame.h"
#include "TovConfigurableServices.h"
#include "TovThreadManager.h"
#include "Utf.h"

namespace hostcheck {
namespace {

struct HostKeys {
    explicit HostKeys(const Keys& keys) {
        assignText(first, keys.first);
        assignText(second, keys.second);
        assignText(third, keys.third);
    }
    TovWstring first;
    TovWstring second;
    TovWstring third;
};

// The host's own list for the keys; false when it finds nothing.
bool hostList(const Keys& keys, std::list<TovWstring>& values) {
    const HostKeys host(keys);
    return TovConfigurableServices::getNamedExternalResourceData(host.first, host.second, host.third, values,
                                                                 TovThreadManager::threadContext(true));
}

std::string quoted(const std::u16string& text) { return "\"" + toUtf8(text) + "\""; }

// What went wrong on the JVM's side of a call through the bridge, if anything.
std::string jvmTrouble(JNIEnv* env, int complaintsBefore) {
    if (hadException(env)) {
        return "an exception was left pending (described above)";
    }
    if (Jvm::complaints() != complaintsBefore) {
        return "the JNI checker complained (see its output above)";
    }
    return "";
}

using EntryPoint = jobjectArray(JNICALL*)(JNIEnv*, jclass, jstring, jstring, jstring);

// Calls one of libDravel.so's entry points with the keys, in the caller's local frame. False, with the
// check failed, when the call left an exception pending or made the JNI checker complain.
bool callBridge(Report& report, const std::string& check, JNIEnv* env, EntryPoint entry, const Keys& keys,
                jobjectArray& result) {
    const int complaintsBefore = Jvm::complaints();
    result = entry(env, nullptr, newJavaText(env, keys.first), newJavaText(env, keys.second),
                   newJavaText(env, keys.third));
    const std::string trouble = jvmTrouble(env, complaintsBefore);
    if (!trouble.empty()) {
        report.failed(check, trouble);
        return false;
    }
    return true;
}

// The text of an element of the bridge's answer; none for a null element.
std::optional<std::u16string> element(JNIEnv* env, jobjectArray array, jsize index) {
    const auto value = static_cast<jstring>(env->GetObjectArrayElement(array, index));
    if (value == nullptr) {
        return std::nullopt;
    }
    std::u16string text = javaText(env, value);
    env->DeleteLocalRef(value);
    return text;
}

// What the bridge's element is, for a report: its text, or null; shown only when it may be.
std::string described(const std::optional<std::u16string>& got, bool show) {
    if (!got) {
        return "null";
    }
    return show ? quoted(*got) : "of " + std::to_string(got->size()) + " units";
}

}  // namespace

bool checkListSize(Report& report, const std::vector<Keys>& named) {
    const char* const check = "host list: size() equals the nodes walked";
    for (const Keys& keys : named) {
        std::list<TovWstring> values;
        if (!hostList(keys, values)) {
            continue;
        }
        const auto walked = static_cast<std::size_t>(std::distance(values.begin(), values.end()));
        if (values.size() != walked) {
            report.failed(check, "for " + keys.shown + " size() says " + std::to_string(values.size()) + ", the list has " +
                                     std::to_string(walked) +
                                     " nodes: the host and this build disagree on the C++ standard library's ABI");
            return false;
        }
        report.passed(check, std::to_string(walked) + " values for " + keys.shown);
        return true;
    }
    report.skipped(check, "no --named keys that the host holds data for were given");
    return true;
}

void checkResource(Report& report, JNIEnv* env, const Keys& keys) {
    const std::string check = resourceCheck(keys);
    const HostKeys host(keys);  // resource key, database name, identity
    TovWstring user;
    TovWstring password;
    dravel::lookUpCredentials(host.first, host.second, host.third, user, password);

    const dravel::LocalFrame frame(env, kCheckReferences);
    jobjectArray result = nullptr;
    if (!callBridge(report, check, env, Java_com_corvane_broker_jdbcnodes_JDBCParameters_getResourceUserAndPassword,
                    keys, result)) {
        return;
    }
    if (result == nullptr || env->GetArrayLength(result) != 2) {
        report.failed(check, result == nullptr ? "the bridge gave null" : "the bridge's array is not of length 2");
        return;
    }
    const std::optional<std::u16string> bridgeUser = element(env, result, 0);
    const std::optional<std::u16string> bridgePassword = element(env, result, 1);
    if (bridgeUser != contentOf(user)) {
        report.failed(check, "the bridge's user is " + described(bridgeUser, true) + ", the host's is " +
                                 quoted(contentOf(user)));
    } else if (bridgePassword != contentOf(password)) {
        // A password is never shown, only its length.
        report.failed(check, "the bridge's password is " + described(bridgePassword, false) +
                                 " and differs from the host's, of " + std::to_string(password.length()) + " units");
    } else {
        report.passed(check, "user " + quoted(*bridgeUser) + ", a password of " +
                                 std::to_string(bridgePassword->size()) + " units, as the host answers");
    }
}

void checkNamed(Report& report, JNIEnv* env, const Keys& keys) {
    const std::string check = namedCheck(keys);
    std::list<TovWstring> values;
    const bool found = hostList(keys, values);

    const dravel::LocalFrame frame(env, kCheckReferences);
    jobjectArray result = nullptr;
    if (!callBridge(report, check, env, Java_com_corvane_broker_jdbcnodes_JDBCParameters_getNamedExternalResourceData,
                    keys, result)) {
        return;
    }
    if (!found || result == nullptr) {
        if (found != (result != nullptr)) {
            report.failed(check, found ? "the bridge gave null, the host holds " + std::to_string(values.size()) + " values"
                                       : "the bridge gave an array, the host holds nothing");
        } else {
            report.passed(check, "null (nothing held), as the host answers");
        }
        return;
    }
    if (static_cast<std::size_t>(env->GetArrayLength(result)) != values.size()) {
        report.failed(check, "the bridge gave " + std::to_string(env->GetArrayLength(result)) +
                                 " values, the host holds " + std::to_string(values.size()));
        return;
    }
    jsize index = 0;
    for (const TovWstring& value : values) {
        const std::optional<std::u16string> got = element(env, result, index);
        if (got != contentOf(value)) {
            // Values are not shown: one may be a URL that holds a password.
            report.failed(check, "value " + std::to_string(index) + " is " + described(got, false) +
                                     " and differs from the host's, of " + std::to_string(value.length()) + " units");
            return;
        }
        ++index;
    }
    report.passed(check, std::to_string(values.size()) + " values, as the host holds them");
}

}  // namespace hostcheck
