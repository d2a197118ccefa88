package com.corvane.broker.standin;

/**
 * Seeds and steers the stand-in host of libTovHost.so, which takes the place of the broker's
 * host services in tests and the demo.
 *
 * <p>The host operations are named as in standin/Operations.def, the one list of them: startParameters,
 * getResourceUserIdAndPassword and so on, createString among them, though it records nothing and fails only
 * as {@link #failCreateString} says. Each line there also says how many keys an operation looks up by and how
 * many values it answers, which is what {@link #put} takes for it; the other put methods are put for one
 * operation each, and a null string given to one of them counts as "".
 */
public final class StandInHost {
    static {
        System.loadLibrary("TovHost");
    }

    private StandInHost() {}

    /** Forgets all seeded data, injected faults and call counts. */
    public static native void reset();

    /**
     * The named operation's lookup with exactly these keys, in the order the operation takes them, answers these
     * values: as many keys and values as standin/Operations.def gives the operation (a list of any length where it
     * says kAnyCount).
     *
     * @throws IllegalArgumentException if no operation has that name, or it looks nothing up, or the counts are
     *     not its own
     * @throws NullPointerException if an array or one of its strings is null
     */
    public static native void put(String operation, String[] keys, String[] values);

    /** The resource lookup with exactly these three keys finds these credentials. */
    public static void putResourceCredentials(
            String resourceKey, String databaseName, String identity, String user, String password) {
        put("getResourceUserIdAndPassword", texts(resourceKey, databaseName, identity), texts(user, password));
    }

    /** The default lookup for this database name writes these credentials. */
    public static void putDefaultCredentials(String databaseName, String user, String password) {
        put("getDefaultDBUserAndPassword", texts(databaseName), texts(user, password));
    }

    /** The lookup with exactly these keys finds these values, in order; an empty array is found with none. */
    public static void putNamedExternalResourceData(String key1, String key2, String key3, String[] values) {
        put("getNamedExternalResourceData", texts(key1, key2, key3), values);
    }

    /**
     * The nth createString call from now (1 = the next) fails: it raises OutOfMemoryError, or, with
     * outOfMemory false, an IllegalStateException that stands for a failure of any other kind. nth <= 0 cancels.
     */
    public static native void failCreateString(int nth, boolean outOfMemory);

    /**
     * The next call of the named host operation throws a C++ exception of a kind: "runtime_error",
     * "bad_alloc", "own" (a class of the host's own, not a std::exception) or "int".
     */
    public static native void throwFromHost(String operation, String kind);

    /** The number of host strings alive in the process now. */
    public static native long liveStrings();

    /** Calls of the named host operation since {@link #reset}. */
    public static native long calls(String operation);

    /**
     * What the named host operation was last given on this thread since {@link #reset}, empty if it was not
     * called: its keys as they arrived, a flag as "true" or "false", a thread context as "own" (this
     * thread's), "other" or "none". Not for createString, whose units are the answers.
     */
    public static native String[] lastArguments(String operation);

    /** The strings, each null among them as "". */
    private static String[] texts(String... strings) {
        for (int index = 0; index < strings.length; index++) {
            strings[index] = strings[index] == null ? "" : strings[index];
        }
        return strings;
    }
}
