#pragma once

#include <jni.h>

#include <deque>
#include <string>
#include <vector>

// A JNIEnv of our own for what only it shows: the order of the JNI calls, any call other than the exception
// functions made while an exception is pending, and the use of a local reference after it was deleted or its
// frame popped (a real JVM may not notice: the slot is often still there). Its functions fail on demand too,
// as a JVM's do. A reference is a handle of its own; arrays hold the objects, so that a stored element
// outlives its reference.
class FakeJniEnv {
public:
    FakeJniEnv();
    FakeJniEnv(const FakeJniEnv&) = delete;
    FakeJniEnv& operator=(const FakeJniEnv&) = delete;

    JNIEnv* env() { return &env_; }

    jstring string(const std::u16string& text);
    // A String[] of these texts.
    jobjectArray strings(const std::vector<std::u16string>& texts);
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
    std::vector<std::string> deadRefsUsed;  // the calls that were handed a reference no longer alive
    int unreleasedChars = 0;
    bool frameOverfilled = false;  // a local frame was given more references than its capacity

    // The local references alive now, in every frame.
    int liveLocalRefs() const;

private:
    struct Object {
        std::string className;
        std::u16string text;                  // of a String
        std::vector<Object*> elements;  // of an array
    };
    struct Ref {
        Object* object;
        std::size_t frame;  // the number of frames pushed when it was made
        bool alive;
    };
    struct Env : JNIEnv_ {
        FakeJniEnv* fake;
    };

    static FakeJniEnv& of(JNIEnv* env) { return *static_cast<Env*>(env)->fake; }
    void record(const char* name);
    jobject make(Object object);
    jobject refTo(Object* object);
    // The object of a reference handed to a JNI function, which records it if the reference is dead.
    Object& use(jobject ref, const char* function);
    static Ref& refOf(jobject ref) { return *reinterpret_cast<Ref*>(ref); }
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
    static void getStringRegion(JNIEnv* env, jstring string, jsize start, jsize length, jchar* units);
    static jsize getArrayLength(JNIEnv* env, jarray array);
    static jobject getObjectArrayElement(JNIEnv* env, jobjectArray array, jsize index);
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
    std::deque<Ref> refs_;
    struct Frame {
        jint capacity;
        int refs;  // made in it and not deleted
    };
    std::vector<Frame> frames_;  // the pushed local frames, innermost last
};
