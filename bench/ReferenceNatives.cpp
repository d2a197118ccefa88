// Benchmark-only natives: an empty native (the floor), and natives that make exactly the JNI calls that any
// implementation of these natives must make (the reference), over a plain hash map, with no host layer.
#include <com_corvane_broker_bench_ReferenceNatives.h>

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

struct Maps {
    std::mutex seeding;
    std::unordered_map<std::u16string, std::vector<std::u16string>> entries;
};

Maps& maps() {
    static auto* instance = new Maps;
    return *instance;
}

// Describes and clears a pending exception, as the bridge does after a fallible JNI call fails.
void clearPending(JNIEnv* env) {
    if (env->ExceptionCheck() == JNI_TRUE) {
        env->ExceptionDescribe();
        env->ExceptionClear();
    }
}

void appendKey(JNIEnv* env, jstring text, std::u16string& key) {
    key.push_back(u'\x1f');
    if (text == nullptr) {
        return;
    }
    const jchar* chars = env->GetStringChars(text, nullptr);
    clearPending(env);
    const jsize length = env->GetStringLength(text);
    clearPending(env);
    if (chars != nullptr) {
        key.append(chars, chars + length);
        env->ReleaseStringChars(text, chars);
    }
}

const std::vector<std::u16string>* find(JNIEnv* env, jstring a, jstring b, jstring c) {
    thread_local std::u16string key;
    key.clear();
    appendKey(env, a, key);
    appendKey(env, b, key);
    appendKey(env, c, key);
    const auto& entries = maps().entries;
    const auto found = entries.find(key);
    return found == entries.end() ? nullptr : &found->second;
}

// The list method clears a pending exception after every store and deletes each element's local reference;
// the credential method does neither.
jobjectArray toArray(JNIEnv* env, const std::vector<std::u16string>& values, bool listMethod) {
    jclass stringClass = env->FindClass("java/lang/String");
    clearPending(env);
    if (stringClass == nullptr) {
        return nullptr;
    }
    jobjectArray array = env->NewObjectArray(static_cast<jsize>(values.size()), stringClass, nullptr);
    clearPending(env);
    if (array == nullptr) {
        return nullptr;
    }
    jsize index = 0;
    for (const std::u16string& value : values) {
        jstring element =
            env->NewString(reinterpret_cast<const jchar*>(value.data()), static_cast<jsize>(value.size()));
        env->SetObjectArrayElement(array, index++, element);
        if (listMethod) {
            clearPending(env);
            env->DeleteLocalRef(element);
        }
    }
    return array;
}

std::u16string textOf(JNIEnv* env, jstring text) {
    std::u16string result(static_cast<std::size_t>(env->GetStringLength(text)), u'\0');
    env->GetStringRegion(text, 0, static_cast<jsize>(result.size()), reinterpret_cast<jchar*>(result.data()));
    return result;
}

}  // namespace

extern "C" {

JNIEXPORT jobjectArray JNICALL Java_com_corvane_broker_bench_ReferenceNatives_empty(JNIEnv*, jclass, jstring, jstring,
                                                                                    jstring) {
    return nullptr;
}

JNIEXPORT void JNICALL Java_com_corvane_broker_bench_ReferenceNatives_put(JNIEnv* env, jclass, jstring a, jstring b,
                                                                          jstring c, jobjectArray values) {
    std::u16string key;
    appendKey(env, a, key);
    appendKey(env, b, key);
    appendKey(env, c, key);
    std::vector<std::u16string> list;
    for (jsize index = 0; index < env->GetArrayLength(values); ++index) {
        auto value = static_cast<jstring>(env->GetObjectArrayElement(values, index));
        list.push_back(textOf(env, value));
        env->DeleteLocalRef(value);
    }
    const std::lock_guard<std::mutex> lock(maps().seeding);
    maps().entries[key] = std::move(list);
}

// Found path of the credential method: two elements stored unchecked, local references left to the JVM.
JNIEXPORT jobjectArray JNICALL Java_com_corvane_broker_bench_ReferenceNatives_credentials(JNIEnv* env, jclass,
                                                                                          jstring a, jstring b,
                                                                                          jstring c) {
    const std::vector<std::u16string>* found = find(env, a, b, c);
    return found == nullptr ? nullptr : toArray(env, *found, false);
}

// The list method: every element's local reference deleted once stored.
JNIEXPORT jobjectArray JNICALL Java_com_corvane_broker_bench_ReferenceNatives_list(JNIEnv* env, jclass, jstring a,
                                                                                   jstring b, jstring c) {
    const std::vector<std::u16string>* found = find(env, a, b, c);
    return found == nullptr ? nullptr : toArray(env, *found, true);
}

}  // extern "C"
