package com.corvane.broker.bench;

/** Benchmark-only natives: the floor (an empty native) and the reference (the forced JNI work alone). */
final class ReferenceNatives {
    static {
        System.loadLibrary("DravelBench");
    }

    private ReferenceNatives() {}

    static native String[] empty(String a, String b, String c);

    static native void put(String a, String b, String c, String[] values);

    static native String[] credentials(String a, String b, String c);

    static native String[] list(String a, String b, String c);
}
