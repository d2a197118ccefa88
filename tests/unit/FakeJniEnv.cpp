/*
 * Implements the JNI functions over plain C++ objects and keeps a log of how they were used. Each
 * entry finds its fake through the env pointer, records its own name, resolves its reference
 * arguments with use, and then does its work. An object lives in one deque and its references in
 * another; a handle is the address of its entry there, which stays valid because entries are only
 * ever appended. References are marked dead but not removed, and that is how a later use of one is
 * noticed. Tests set the fault fields before a call and read the records after it.
 */
#include "FakeJniEnv.h"

#include <algorithm>
#include <cstring>
#include <iterator>

// The table is zero-initialized, so an entry not set here is a null pointer. A JNI function the
// bridge starts to call needs its entry here first.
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
    functions_.GetStringRegion = getStringRegion;
    functions_.GetArrayLength = getArrayLength;
    functions_.GetObjectArrayElement = getObjectArrayElement;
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

// Records no call, so arguments made by a test stay out of the call list, but the reference counts
// as a live local one.
jstring FakeJniEnv::string(const std::u16string& text) {
    return static_cast<jstring>(make(Object{"java/lang/String", text, {}}));
}

jobjectArray FakeJniEnv::strings(const std::vector<std::u16string>& texts) {
    Object array{"[Ljava/lang/String;", {}, {}};
    for (const std::u16string& text : texts) {
        // Elements get no reference of their own: an array of three texts adds four objects and
        // one reference.
        array.elements.push_back(&objects_.emplace_back(Object{"java/lang/String", text, {}}));
    }
    return static_cast<jobjectArray>(make(std::move(array)));
}

// Goes through refOf and not use, so looking at a result after the call leaves no record, even if
// its reference is dead by then.
std::u16string FakeJniEnv::text(jobject string) const {
    return string == nullptr ? u"<null>" : refOf(string).object->text;
}

std::vector<std::u16string> FakeJniEnv::texts(jobjectArray array) const {
    std::vector<std::u16string> result;
    for (const Object* element : refOf(array).object->elements) {
        result.push_back(element == nullptr ? u"<null>" : element->text);
    }
    return result;
}

int FakeJniEnv::liveLocalRefs() const {
    return static_cast<int>(std::count_if(refs_.begin(), refs_.end(), [](const Ref& ref) { return ref.alive; }));
}

// Runs before the function has any effect, so a call that raises an exception is not itself
// counted as made while one was pending. Outside the four names listed, every function counts,
// even the release and delete functions that JNI allows at that time.
void FakeJniEnv::record(const char* name) {
    calls.emplace_back(name);
    static const char* const kExceptionFunctions[] = {"ExceptionCheck", "ExceptionOccurred", "ExceptionDescribe",
                                                       "ExceptionClear"};
    const bool exceptionFunction = std::any_of(std::begin(kExceptionFunctions), std::end(kExceptionFunctions),
                                               [name](const char* allowed) { return std::strcmp(name, allowed) == 0; });
    if (!pendingException.empty() && !exceptionFunction) {
        callsWhilePending.emplace_back(name);
    }
}

jobject FakeJniEnv::make(Object object) { return refTo(&objects_.emplace_back(std::move(object))); }

jobject FakeJniEnv::refTo(Object* object) {
    // Counts first and compares after: with a capacity of 2, the third live reference makes 3 and
    // sets the flag. The reference is made all the same. Outside any pushed frame nothing is
    // counted, and the reference gets frame number 0.
    if (!frames_.empty() && ++frames_.back().refs > frames_.back().capacity) {
        frameOverfilled = true;
    }
    return reinterpret_cast<jobject>(&refs_.emplace_back(Ref{object, frames_.size(), true}));
}

// A dead reference is recorded and its object still returned, so the test runs on and reports it
// at the end. The reference must not be null.
FakeJniEnv::Object& FakeJniEnv::use(jobject ref, const char* function) {
    Ref& handle = refOf(ref);
    if (!handle.alive) {
        deadRefsUsed.emplace_back(function);
    }
    return *handle.object;
}

bool FakeJniEnv::mustFail(bool always) {
    // Evaluated before the fixed fault is looked at, so that every fallible call moves the
    // countdown. From 2, the first call leaves 1 and passes, the second reaches 0 and fails, and
    // later calls pass again.
    const bool nth = failNthFallibleCall > 0 && --failNthFallibleCall == 0;
    return always || nth;
}

jboolean FakeJniEnv::exceptionCheck(JNIEnv* env) {
    FakeJniEnv& fake = of(env);
    fake.record("ExceptionCheck");
    return fake.pendingException.empty() ? JNI_FALSE : JNI_TRUE;
}

// Makes a new object and a new local reference at each call; the exception stays pending until
// ExceptionClear.
jthrowable FakeJniEnv::exceptionOccurred(JNIEnv* env) {
    FakeJniEnv& fake = of(env);
    fake.record("ExceptionOccurred");
    return fake.pendingException.empty() ? nullptr
                                         : static_cast<jthrowable>(fake.make(Object{fake.pendingException, {}, {}}));
}

// Exactly the class: the bridge asks only about classes whose instances the fake makes as themselves.
jboolean FakeJniEnv::isInstanceOf(JNIEnv* env, jobject ref, jclass type) {
    FakeJniEnv& fake = of(env);
    fake.record("IsInstanceOf");
    // A class is an object whose className is the name it was looked up by, so an instance and its
    // class compare equal here.
    return fake.use(ref, "IsInstanceOf").className == fake.use(type, "IsInstanceOf").className ? JNI_TRUE : JNI_FALSE;
}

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
    fake.raise(fake.use(type, "ThrowNew").className.c_str());
    return 0;
}

jclass FakeJniEnv::findClass(JNIEnv* env, const char* name) {
    FakeJniEnv& fake = of(env);
    fake.record("FindClass");
    // Only the lookup of String can fail or move the countdown. Other classes are always found, so
    // injected faults do not hit the lookup of an exception class.
    if (std::strcmp(name, "java/lang/String") == 0 && fake.mustFail(fake.failFindClass)) {
        fake.raise("java/lang/NoClassDefFoundError");
        return nullptr;
    }
    return static_cast<jclass>(fake.make(Object{name, {}, {}}));
}

const jchar* FakeJniEnv::getStringChars(JNIEnv* env, jstring string, jboolean* isCopy) {
    FakeJniEnv& fake = of(env);
    fake.record("GetStringChars");
    const std::u16string& text = fake.use(string, "GetStringChars").text;
    // Noted before the fault is decided, so a failed request is in the list as well.
    fake.charsAskedFor.push_back(text);
    if (fake.mustFail(fake.failGetStringChars)) {
        if (!fake.silentGetStringChars) {
            fake.raise("java/lang/OutOfMemoryError");
        }
        return nullptr;
    }
    if (isCopy != nullptr) {
        *isCopy = JNI_TRUE;
    }
    // Counted only on success: a null result must not be released. The copy has one zero unit
    // after the text, so an empty string still gives a readable array of one.
    ++fake.unreleasedChars;
    auto* copy = new jchar[text.size() + 1]();  // a JVM's copy; read past the end shows in the sanitizers
    std::copy(text.begin(), text.end(), copy);
    return copy;
}

jsize FakeJniEnv::getStringLength(JNIEnv* env, jstring string) {
    FakeJniEnv& fake = of(env);
    fake.record("GetStringLength");
    return static_cast<jsize>(fake.use(string, "GetStringLength").text.size());
}

void FakeJniEnv::getStringRegion(JNIEnv* env, jstring string, jsize start, jsize length, jchar* units) {
    FakeJniEnv& fake = of(env);
    fake.record("GetStringRegion");
    const std::u16string& text = fake.use(string, "GetStringRegion").text;
    const auto first = text.begin() + start;
    std::copy(first, first + length, units);
}

jsize FakeJniEnv::getArrayLength(JNIEnv* env, jarray array) {
    FakeJniEnv& fake = of(env);
    fake.record("GetArrayLength");
    return static_cast<jsize>(fake.use(array, "GetArrayLength").elements.size());
}

jobject FakeJniEnv::getObjectArrayElement(JNIEnv* env, jobjectArray array, jsize index) {
    FakeJniEnv& fake = of(env);
    fake.record("GetObjectArrayElement");
    // An index out of range throws std::out_of_range from at; it does not become a pending Java
    // exception.
    Object* const element = fake.use(array, "GetObjectArrayElement").elements.at(static_cast<std::size_t>(index));
    // Each read of an element makes a new reference that counts against the frame; a null element
    // makes none.
    return element == nullptr ? nullptr : fake.refTo(element);
}

void FakeJniEnv::releaseStringChars(JNIEnv* env, jstring string, const jchar* chars) {
    FakeJniEnv& fake = of(env);
    fake.record("ReleaseStringChars");
    fake.use(string, "ReleaseStringChars");
    --fake.unreleasedChars;
    delete[] chars;
}

jstring FakeJniEnv::newString(JNIEnv* env, const jchar* units, jsize length) {
    FakeJniEnv& fake = of(env);
    fake.record("NewString");
    return static_cast<jstring>(fake.make(Object{"java/lang/String", std::u16string(units, units + length), {}}));
}

jobjectArray FakeJniEnv::newObjectArray(JNIEnv* env, jsize length, jclass type, jobject initial) {
    FakeJniEnv& fake = of(env);
    fake.record("NewObjectArray");
    fake.use(type, "NewObjectArray");
    if (fake.mustFail(fake.failNewObjectArray)) {
        fake.raise("java/lang/OutOfMemoryError");
        return nullptr;
    }
    // All elements start as the same object, or as null without an initial value. The type is only
    // checked for being alive, as the array made is a String[] whatever it says.
    Object* const first = initial == nullptr ? nullptr : &fake.use(initial, "NewObjectArray");
    return static_cast<jobjectArray>(
        fake.make(Object{"[Ljava/lang/String;", {}, std::vector<Object*>(static_cast<std::size_t>(length), first)}));
}

void FakeJniEnv::setObjectArrayElement(JNIEnv* env, jobjectArray array, jsize index, jobject value) {
    FakeJniEnv& fake = of(env);
    fake.record("SetObjectArrayElement");
    Object* const element = value == nullptr ? nullptr : &fake.use(value, "SetObjectArrayElement");
    // Stores the object and not the reference, so the caller may delete its reference right after
    // this.
    fake.use(array, "SetObjectArrayElement").elements.at(static_cast<std::size_t>(index)) = element;
}

void FakeJniEnv::deleteLocalRef(JNIEnv* env, jobject ref) {
    FakeJniEnv& fake = of(env);
    fake.record("DeleteLocalRef");
    if (ref == nullptr) {
        return;
    }
    Ref& handle = refOf(ref);
    // Must come before alive is cleared, so that a first delete is not recorded as the use of a
    // dead reference, while a second one is.
    fake.use(ref, "DeleteLocalRef");
    // Gives back room only if the reference was made in the innermost frame. One from an outer
    // frame dies without changing the count of either.
    if (handle.alive && handle.frame > 0 && handle.frame == fake.frames_.size()) {
        --fake.frames_.back().refs;
    }
    handle.alive = false;
}

jint FakeJniEnv::pushLocalFrame(JNIEnv* env, jint capacity) {
    FakeJniEnv& fake = of(env);
    fake.record("PushLocalFrame");
    // A failed push adds no frame, so the caller must not pop one for it.
    if (fake.mustFail(fake.failPushLocalFrame)) {
        fake.raise("java/lang/OutOfMemoryError");
        return JNI_ENOMEM;
    }
    fake.frames_.push_back(Frame{capacity, 0});
    return JNI_OK;
}

// Every reference made in the frame dies with it; the objects stay, as an array may hold them. A result is
// handed on as a new reference in the frame below.
jobject FakeJniEnv::popLocalFrame(JNIEnv* env, jobject result) {
    FakeJniEnv& fake = of(env);
    fake.record("PopLocalFrame");
    // Resolved while its reference is still alive; after the loop below a valid result would be
    // recorded as dead.
    Object* const kept = result == nullptr ? nullptr : &fake.use(result, "PopLocalFrame");
    const std::size_t depth = fake.frames_.size();
    // Walks back from the newest reference to the first one made in an outer frame. It may pass
    // over references of an earlier frame of the same depth, which are dead already.
    for (auto ref = fake.refs_.rbegin(); ref != fake.refs_.rend() && ref->frame >= depth; ++ref) {
        ref->alive = false;
    }
    fake.frames_.pop_back();
    // Made after the pop, so the new reference is numbered and counted in the frame below.
    return kept == nullptr ? nullptr : fake.refTo(kept);
}
