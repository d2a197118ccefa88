// A native called through the bridge, as the broker's JVM calls it, and the keys it is called with.
#include "checker/Checks.h"
#include "checker/JavaCalls.h"
#include "checker/Jvm.h"
#include "LocalFrame.h"

namespace hostcheck {
namespace {

// The text of an element of the bridge's answer, within its length; none for a null element.
std::optional<std::u16string> element(JNIEnv* env, jobjectArray array, jsize index) {
    const auto value = static_cast<jstring>(env->GetObjectArrayElement(array, index));
    if (value == nullptr) {
        return std::nullopt;
    }
    std::u16string text = dravel::javaText(env, value);
    env->DeleteLocalRef(value);
    return text;
}

// A String[] answer, or null, as its elements; not read while the call left an exception pending (which the
// caller reports).
Answer elements(JNIEnv* env, jobjectArray array) {
    if (env->ExceptionCheck() == JNI_TRUE || array == nullptr) {
        return {};
    }
    dravel::shapes::JavaElements values;
    const jsize length = env->GetArrayLength(array);
    for (jsize index = 0; index < length; ++index) {
        values.push_back(element(env, array, index));
    }
    return values;
}

}  // namespace

Answer askBridge(JNIEnv* env, const Native& native, const KeyUnits& keys, std::string& trouble) {
    const dravel::LocalFrame frame(env, kCheckReferences);
    const int complaintsBefore = Jvm::complaints();
    const jclass parameters = env->FindClass(kParameters);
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
        trouble = "an exception was left pending: " + framedHostText(thrown);
        return {};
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
        keys.units.at(part) = dravel::javaText(env, text);
    }
    return true;
}

}  // namespace hostcheck
