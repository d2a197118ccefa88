package com.corvane.broker.jnifaults;

/**
 * The switches of the jni-faults agent (loaded with -agentpath), which makes the JVM's own JNI functions
 * fail on demand. A fault is armed for the calling thread only, and is spent once it has fired.
 */
public final class JniFaults {
    /** The JNI functions that the agent can make fail; FindClass and ThrowNew fail on the bridge's error paths too. */
    public static final String[] FUNCTIONS = {
        "FindClass", "NewObjectArray", "GetStringChars", "NewString", "PushLocalFrame", "ThrowNew"
    };
    /** The text of every exception the agent raises. */
    public static final String INJECTED = "injected by the test";

    private JniFaults() {}

    /** Whether the agent replaced the JVM's JNI function table. */
    public static native boolean installed();

    /**
     * Arms a fault on this thread: the nth call of the function from now fails, raising what the JVM
     * raises (raise true) or nothing, as HotSpot's GetStringChars when its own allocation fails. Two faults
     * may be armed at once.
     */
    public static native void arm(String function, int nth, boolean raise);

    /** Disarms this thread's faults; bit i of the result is set when the ith fault armed fired. */
    public static native int disarm();

    /** Makes a JNI call while an exception is pending, through a replaced function: the checker must say so. */
    static native void breakARule();
}
