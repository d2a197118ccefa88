// The natives of com.corvane.broker.standin.StandInHost.
#include <com_corvane_broker_standin_StandInHost.h>

#include <exception>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Boundary.h"
#include "JavaExceptions.h"
#include "JavaText.h"
#include "StandInControl.h"

namespace {

using standin::Operation;
using standin::Units;

using dravel::throwNew;

// The units of a Java string, a null string giving none; false, with an exception pending, if they can't be read.
bool readUnits(JNIEnv* env, jstring text, Units& units) {
    units = dravel::javaText<Units>(env, text);
    return env->ExceptionCheck() == JNI_FALSE;
}

std::optional<Operation> operationArgument(JNIEnv* env, jstring name) {
    Units units;
    if (name != nullptr && !readUnits(env, name, units)) {
        return std::nullopt;
    }
    std::string ascii;
    for (const TovWchar unit : units) {
        ascii.push_back(unit < 0x80U ? static_cast<char>(unit) : '?');
    }
    std::optional<Operation> operation = name == nullptr ? std::nullopt : standin::operationNamed(ascii);
    if (!operation) {
        throwNew(env, "java/lang/IllegalArgumentException", "unknown host operation");
    }
    return operation;
}

std::optional<standin::Thrown> thrownArgument(JNIEnv* env, jstring name) {
    Units units;
    if (name == nullptr || !readUnits(env, name, units)) {
        if (name == nullptr) {
            throwNew(env, "java/lang/IllegalArgumentException", "no kind of exception");
        }
        return std::nullopt;
    }
    const std::pair<const char16_t*, standin::Thrown> kinds[] = {
        {u"runtime_error", standin::Thrown::runtimeError},
        {u"bad_alloc", standin::Thrown::badAlloc},
        {u"own", standin::Thrown::ownClass},
        {u"int", standin::Thrown::integer},
    };
    for (const auto& [kindName, thrown] : kinds) {
        if (units == Units(kindName, kindName + std::char_traits<char16_t>::length(kindName))) {
            return thrown;
        }
    }
    throwNew(env, "java/lang/IllegalArgumentException", "unknown kind of exception");
    return std::nullopt;
}

// Runs a native's body; a C++ exception becomes a Java one, never reaching the JVM.
template <typename Body>
void guarded(JNIEnv* env, Body&& body) noexcept {
    dravel::atBoundary(body, [env](const std::exception_ptr& thrown) {
        try {
            std::rethrow_exception(thrown);
        } catch (const std::invalid_argument& refused) {
            throwNew(env, "java/lang/IllegalArgumentException", refused.what());
        } catch (const std::bad_alloc&) {
            throwNew(env, "java/lang/OutOfMemoryError", "stand-in host: out of memory");
        } catch (...) {
            throwNew(env, "java/lang/IllegalStateException", "stand-in host: unexpected failure");
        }
    });
}

// The units of each string of a Java array; false, with a NullPointerException or another exception pending, if
// the array or one of its strings is null or can't be read.
bool readArray(JNIEnv* env, jobjectArray array, const char* what, std::vector<Units>& units) {
    if (array == nullptr) {
        throwNew(env, "java/lang/NullPointerException", (std::string(what) + " is null").c_str());
        return false;
    }
    units.resize(static_cast<std::size_t>(env->GetArrayLength(array)));
    for (std::size_t index = 0; index < units.size(); ++index) {
        auto text = static_cast<jstring>(env->GetObjectArrayElement(array, static_cast<jsize>(index)));
        if (text == nullptr) {
            throwNew(env, "java/lang/NullPointerException", (std::string(what) + " holds a null element").c_str());
            return false;
        }
        const bool read = readUnits(env, text, units[index]);
        env->DeleteLocalRef(text);
        if (!read) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_corvane_broker_standin_StandInHost_reset(JNIEnv* env, jclass /*type*/) {
    guarded(env, [] { standin::reset(); });
}

JNIEXPORT void JNICALL Java_com_corvane_broker_standin_StandInHost_put(JNIEnv* env, jclass /*type*/, jstring operation,
                                                                       jobjectArray keys, jobjectArray values) {
    guarded(env, [&] {
        const std::optional<Operation> named = operationArgument(env, operation);
        std::vector<Units> keyUnits, valueUnits;
        // The && chain stops at the first failure, so no array is read while an exception is
        // pending, and nothing is seeded unless all three arguments were good.
        if (named && readArray(env, keys, "keys", keyUnits) && readArray(env, values, "values", valueUnits)) {
            standin::put(*named, keyUnits, std::move(valueUnits));
        }
    });
}

JNIEXPORT void JNICALL Java_com_corvane_broker_standin_StandInHost_failCreateString(JNIEnv* env, jclass /*type*/,
                                                                                     jint nth, jboolean outOfMemory) {
    // A count of 0 or less cancels an earlier request.
    guarded(env, [&] { standin::failCreateString(nth, outOfMemory == JNI_TRUE); });
}

JNIEXPORT void JNICALL Java_com_corvane_broker_standin_StandInHost_throwFromHost(JNIEnv* env, jclass /*type*/,
                                                                                  jstring operation, jstring kind) {
    guarded(env, [&] {
        const std::optional<Operation> named = operationArgument(env, operation);
        // The kind is read only once the operation is known; otherwise its JNI calls would run
        // with the first exception still pending. A request for createString gets past both
        // checks, is refused by standin::throwFromHost and reaches Java as an
        // IllegalArgumentException.
        const std::optional<standin::Thrown> thrown = named ? thrownArgument(env, kind) : std::nullopt;
        if (named && thrown) {
            standin::throwFromHost(*named, *thrown);
        }
    });
}

JNIEXPORT jlong JNICALL Java_com_corvane_broker_standin_StandInHost_liveStrings(JNIEnv* env, jclass /*type*/) {
    // Returned only if the body fails, when Java sees the exception and not this 0.
    jlong live = 0;
    guarded(env, [&] { live = standin::liveStrings(); });
    return live;
}

JNIEXPORT jobjectArray JNICALL Java_com_corvane_broker_standin_StandInHost_lastArguments(JNIEnv* env,
                                                                                       jclass /*type*/,
                                                                                       jstring operation) {
    jobjectArray result = nullptr;
    guarded(env, [&] {
        const std::optional<Operation> named = operationArgument(env, operation);
        if (!named) {
            return;
        }
        const std::vector<Units> given = standin::arguments(*named);
        const jclass stringClass = env->FindClass("java/lang/String");
        if (stringClass == nullptr) {
            return;
        }
        result = env->NewObjectArray(static_cast<jsize>(given.size()), stringClass, nullptr);
        env->DeleteLocalRef(stringClass);
        for (std::size_t index = 0; result != nullptr && index < given.size(); ++index) {
            const jstring text = dravel::newJavaText(env, given[index]);
            if (text == nullptr) {
                result = nullptr;  // the exception is pending for the caller
                return;
            }
            env->SetObjectArrayElement(result, static_cast<jsize>(index), text);
            env->DeleteLocalRef(text);
        }
    });
    return result;
}

JNIEXPORT jlong JNICALL Java_com_corvane_broker_standin_StandInHost_calls(JNIEnv* env, jclass /*type*/,
                                                                          jstring operation) {
    // Stays 0 when the name is refused, but the caller then gets the pending exception instead.
    // Unlike lastArguments, the count covers the calls of all threads since the last reset.
    jlong count = 0;
    guarded(env, [&] {
        if (const std::optional<Operation> named = operationArgument(env, operation)) {
            count = standin::calls(*named);
        }
    });
    return count;
}

}  // extern "C"
