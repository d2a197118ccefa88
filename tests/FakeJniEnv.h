#pragma once

#include <jni.h>

#include <deque>
#include <string>
#include <vector>

// A JNIEnv of our own for what a real JVM can't be made to do: FindClass, NewObjectArray or
// PushLocalFrame failing, GetStringChars returning null. It records every JNI call, in order,
// and any call other than the exception functions made while an exception is pending.
class FakeJniEnv {
public:
    FakeJniEnv();
    FakeJniEnv(const FakeJniEnv&) = delete;
    FakeJniEnv& operator=(const FakeJniEnv&) = delete;

    JNIEnv* env() { return &env_; }

    jstring string(const std::u16string& text);
    // The text of a string that the fake made, or of a null reference ("<null>").
    std::u16string text(jobject string) const;
    // The elements of an array that the fake made, as texts.
    std::vector<std::u16string> texts(jobjectArray array) const;

    // Faults: each makes the JNI function fail as a JVM does, with an exception pending.
    bool failFindClass = false;
    bool failNewObjectArray = false;
    bool failGetStringChars = false;
    bool failPushLocalFrame = false;
    // A failed GetStringChars raises nothing, as HotSpot's does when its own allocation fails.
    bool silentGetStringChars = false;
    // The nth call from now (1 = the next) of those four functions fails; 0 fails none.
    int failNthFallibleCall = 0;

    std::vector<std::string> calls;
    std::vector<std::u16string> charsAskedFor;  // the texts GetStringChars was called on, in order
    std::vector<std::string> callsWhilePending;
    std::string pendingException;  // the class name of the pending exception, empty if none
    std::vector<std::string> described;
    int unreleasedChars = 0;
    int liveLocalRefs = 0;
    bool frameOverfilled = false;  // a local frame was given more references than its capacity

private:
    struct Object {
        std::string className;
        std::u16string text;            // of a String
        std::vector<jobject> elements;  // of an array
    };
    struct Env : JNIEnv_ {
        FakeJniEnv* fake;
    };

    static FakeJniEnv& of(JNIEnv* env) { return *static_cast<Env*>(env)->fake; }
    void record(const char* name);
    jobject make(Object object);
    static Object& object(jobject ref) { return *reinterpret_cast<Object*>(ref); }
    void raise(const char* className) { pendingException = className; }
    bool mustFail(bool always);

    static jboolean exceptionCheck(JNIEnv* env);
    static jthrowable exceptionOccurred(JNIEnv* env);
    static jboolean isInstanceOf(JNIEnv* env, jobject ref, jclass type);
    static void exceptionDescribe(JNIEnv* env);
    static void exceptionClear(JNIEnv* env);
    static jint throwNew(JNIEnv* env, jclass type, const char* message);
    static jclass findClass(JNIEnv* env, const char* name);
    static const jchar* getStringChars(JNIEnv* env, jstring string, jboolean* isCopy);
    static jsize getStringLength(JNIEnv* env, jstring string);
    static void releaseStringChars(JNIEnv* env, jstring string, const jchar* chars);
    static jstring newString(JNIEnv* env, const jchar* units, jsize length);
    static jobjectArray newObjectArray(JNIEnv* env, jsize length, jclass type, jobject initial);
    static void setObjectArrayElement(JNIEnv* env, jobjectArray array, jsize index, jobject value);
    static void deleteLocalRef(JNIEnv* env, jobject ref);
    static jint pushLocalFrame(JNIEnv* env, jint capacity);
    static jobject popLocalFrame(JNIEnv* env, jobject result);

    JNINativeInterface_ functions_{};
    Env env_{};
    std::deque<Object> objects_;
    struct Frame {
        jint capacity;
        int refs;
    };
    std::vector<Frame> frames_;  // the pushed local frames, innermost last
};
