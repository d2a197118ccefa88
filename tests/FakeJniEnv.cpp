/*
 * Plays a JVM's part in memory behind a JNI function table, so that calls can be made to fail and
 * be examined afterwards. Each static function finds its fake through of and calls record first,
 * then acts on the shared state: the pending exception, the objects and the counts of references
 * and characters. References are pointers to Objects that make adds and nothing removes, so
 * results stay readable after their references are deleted.
 */
#include "FakeJniEnv.h"

#include <algorithm>
#include <cstring>
#include <iterator>

// functions_ starts zeroed, so a JNI function not set here is a null pointer and can't be called.
// env_ points into this object, so a copied fake would still lead to the first one.
FakeJniEnv::FakeJniEnv() {
    functions_.ExceptionCheck = exceptionCheck;
    functions_.ExceptionOccurred = exceptionOccurred;
    functions_.IsInstanceOf = isInstanceOf;
    functions_.ExceptionDescribe = exceptionDescribe;
    functions_.ExceptionClear = exceptionClear;
    functions_.ThrowNew = throwNew;
    functions_.FindClass = findClass;
    functions_.GetStringChars = getStringChars;
    functions_.GetStringLength = getStringLength;
    functions_.ReleaseStringChars = releaseStringChars;
    functions_.NewString = newString;
    functions_.NewObjectArray = newObjectArray;
    functions_.SetObjectArrayElement = setObjectArrayElement;
    functions_.DeleteLocalRef = deleteLocalRef;
    functions_.PushLocalFrame = pushLocalFrame;
    functions_.PopLocalFrame = popLocalFrame;
    env_.functions = &functions_;
    env_.fake = this;
}

jstring FakeJniEnv::string(const std::u16string& text) {
    return static_cast<jstring>(make(Object{"java/lang/String", text, {}}));
}

std::u16string FakeJniEnv::text(jobject string) const { return string == nullptr ? u"<null>" : object(string).text; }

std::vector<std::u16string> FakeJniEnv::texts(jobjectArray array) const {
    std::vector<std::u16string> result;
    for (const jobject element : object(array).elements) {
        result.push_back(text(element));
    }
    return result;
}

void FakeJniEnv::record(const char* name) {
    calls.emplace_back(name);
    static const char* const kExceptionFunctions[] = {"ExceptionCheck", "ExceptionOccurred", "ExceptionDescribe",
                                                       "ExceptionClear"};
    const bool exceptionFunction = std::any_of(std::begin(kExceptionFunctions), std::end(kExceptionFunctions),
                                               [name](const char* allowed) { return std::strcmp(name, allowed) == 0; });
    // ThrowNew is not an allowed function here, so throwing over a pending exception is listed as
    // well. A function's own failure is not, since it raises after recording.
    if (!pendingException.empty() && !exceptionFunction) {
        callsWhilePending.emplace_back(name);
    }
}

// With capacity 2, the third reference in the innermost frame makes refs 3 and sets
// frameOverfilled. A deque doesn't move its elements when it grows at the end, so earlier
// references stay valid.
jobject FakeJniEnv::make(Object object) {
    ++liveLocalRefs;
    if (!frames_.empty() && ++frames_.back().refs > frames_.back().capacity) {
        frameOverfilled = true;
    }
    return reinterpret_cast<jobject>(&objects_.emplace_back(std::move(object)));
}

// The countdown runs first, so a call failed by its own flag still uses up a step. From 2, the
// next call leaves 1 and passes, the one after reaches 0 and fails, and from then on 0 fails none.
bool FakeJniEnv::mustFail(bool always) {
    const bool nth = failNthFallibleCall > 0 && --failNthFallibleCall == 0;
    return always || nth;
}

jboolean FakeJniEnv::exceptionCheck(JNIEnv* env) {
    FakeJniEnv& fake = of(env);
    fake.record("ExceptionCheck");
    return fake.pendingException.empty() ? JNI_FALSE : JNI_TRUE;
}

// Each call with an exception pending makes a new local reference, which the caller has to delete
// or leave to its frame.
jthrowable FakeJniEnv::exceptionOccurred(JNIEnv* env) {
    FakeJniEnv& fake = of(env);
    fake.record("ExceptionOccurred");
    return fake.pendingException.empty() ? nullptr
                                         : static_cast<jthrowable>(fake.make(Object{fake.pendingException, {}, {}}));
}

// Exactly the class: the bridge asks only about classes whose instances the fake makes as themselves.
jboolean FakeJniEnv::isInstanceOf(JNIEnv* env, jobject ref, jclass type) {
    of(env).record("IsInstanceOf");
    return object(ref).className == object(type).className ? JNI_TRUE : JNI_FALSE;
}

// The exception stays pending, so ExceptionClear must follow before any call outside the exception
// functions.
void FakeJniEnv::exceptionDescribe(JNIEnv* env) {
    FakeJniEnv& fake = of(env);
    fake.record("ExceptionDescribe");
    fake.described.push_back(fake.pendingException);
}

void FakeJniEnv::exceptionClear(JNIEnv* env) {
    FakeJniEnv& fake = of(env);
    fake.record("ExceptionClear");
    fake.pendingException.clear();
}

jint FakeJniEnv::throwNew(JNIEnv* env, jclass type, const char* /*message*/) {
    FakeJniEnv& fake = of(env);
    fake.record("ThrowNew");
    fake.raise(object(type).className.c_str());
    return 0;
}

jclass FakeJniEnv::findClass(JNIEnv* env, const char* name) {
    FakeJniEnv& fake = of(env);
    fake.record("FindClass");
    // Only the String lookup can fail or use up a step of failNthFallibleCall; the error classes
    // that createString throws are found regardless.
    if (std::strcmp(name, "java/lang/String") == 0 && fake.mustFail(fake.failFindClass)) {
        fake.raise("java/lang/NoClassDefFoundError");
        return nullptr;
    }
    // className holds the named class, not java/lang/Class: throwNew and isInstanceOf read it.
    return static_cast<jclass>(fake.make(Object{name, {}, {}}));
}

const jchar* FakeJniEnv::getStringChars(JNIEnv* env, jstring string, jboolean* isCopy) {
    FakeJniEnv& fake = of(env);
    fake.record("GetStringChars");
    fake.charsAskedFor.push_back(object(string).text);
    if (fake.mustFail(fake.failGetStringChars)) {
        if (!fake.silentGetStringChars) {
            fake.raise("java/lang/OutOfMemoryError");
        }
        return nullptr;
    }
    if (isCopy != nullptr) {
        *isCopy = JNI_TRUE;
    }
    // Counted on success only: a null result has nothing to release.
    ++fake.unreleasedChars;
    const std::u16string& text = object(string).text;
    auto* copy = new jchar[text.size() + 1]();  // a JVM's copy; read past the end shows in the sanitizers
    std::copy(text.begin(), text.end(), copy);
    return copy;
}

jsize FakeJniEnv::getStringLength(JNIEnv* env, jstring string) {
    of(env).record("GetStringLength");
    return static_cast<jsize>(object(string).text.size());
}

void FakeJniEnv::releaseStringChars(JNIEnv* env, jstring /*string*/, const jchar* chars) {
    FakeJniEnv& fake = of(env);
    fake.record("ReleaseStringChars");
    --fake.unreleasedChars;
    delete[] chars;
}

jstring FakeJniEnv::newString(JNIEnv* env, const jchar* units, jsize length) {
    FakeJniEnv& fake = of(env);
    fake.record("NewString");
    return static_cast<jstring>(fake.make(Object{"java/lang/String", std::u16string(units, units + length), {}}));
}

jobjectArray FakeJniEnv::newObjectArray(JNIEnv* env, jsize length, jclass /*type*/, jobject initial) {
    FakeJniEnv& fake = of(env);
    fake.record("NewObjectArray");
    if (fake.mustFail(fake.failNewObjectArray)) {
        fake.raise("java/lang/OutOfMemoryError");
        return nullptr;
    }
    // Each slot starts as initial, so one that is never filled reads back as that value in texts.
    return static_cast<jobjectArray>(
        fake.make(Object{"[Ljava/lang/String;", {}, std::vector<jobject>(static_cast<std::size_t>(length), initial)}));
}

void FakeJniEnv::setObjectArrayElement(JNIEnv* env, jobjectArray array, jsize index, jobject value) {
    FakeJniEnv& fake = of(env);
    fake.record("SetObjectArrayElement");
    // at throws std::out_of_range for a bad index, a negative one included, as the cast makes it
    // huge.
    object(array).elements.at(static_cast<std::size_t>(index)) = value;
}

void FakeJniEnv::deleteLocalRef(JNIEnv* env, jobject /*ref*/) {
    FakeJniEnv& fake = of(env);
    fake.record("DeleteLocalRef");
    --fake.liveLocalRefs;
    if (!fake.frames_.empty()) {
        --fake.frames_.back().refs;  // the bridge deletes only references of its innermost frame
    }
}

jint FakeJniEnv::pushLocalFrame(JNIEnv* env, jint capacity) {
    FakeJniEnv& fake = of(env);
    fake.record("PushLocalFrame");
    // A failed push adds no frame, so it must not be matched by a pop.
    if (fake.mustFail(fake.failPushLocalFrame)) {
        fake.raise("java/lang/OutOfMemoryError");
        return JNI_ENOMEM;
    }
    fake.frames_.push_back(Frame{capacity, 0});
    return JNI_OK;
}

jobject FakeJniEnv::popLocalFrame(JNIEnv* env, jobject /*result*/) {
    FakeJniEnv& fake = of(env);
    fake.record("PopLocalFrame");
    // References deleted singly have left both counts already, so they aren't taken off twice. A
    // frame must be open here.
    fake.liveLocalRefs -= fake.frames_.back().refs;  // the objects stay readable, as the array holds them
    fake.frames_.pop_back();
    return nullptr;
}
