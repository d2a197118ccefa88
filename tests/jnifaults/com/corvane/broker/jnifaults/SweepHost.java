package com.corvane.broker.jnifaults;

import java.util.Arrays;

/**
 * The sweep against any host, for the keys it is given: --OPTION KEY... for each native of the table, with as
 * many keys as it takes (--resource KEY DATABASE IDENTITY, --named KEY1 KEY2 KEY3, ...), each as often as
 * wanted. Prints one line a lookup and, last, "jni fault sweep: passed"; exits 1 on the first outcome the
 * bridge does not promise, or on a command line it cannot read.
 */
public final class SweepHost {
    private SweepHost() {}

    public static void main(String[] arguments) {
        try {
            if (arguments.length == 0) {
                throw new IllegalArgumentException("give --OPTION KEY... for a native at least");
            }
            for (int at = 0; at < arguments.length;) {
                final Native callee = Natives.withOption(arguments[at].replaceFirst("^--", ""));
                if (!arguments[at].startsWith("--") || at + callee.keys() >= arguments.length) {
                    throw new IllegalArgumentException(
                            arguments[at] + " takes " + callee.keys() + " key(s), fewer follow it");
                }
                final String[] keys = Arrays.copyOfRange(arguments, at + 1, at + 1 + callee.keys());
                final String what = arguments[at] + " " + String.join(" ", keys);
                final int fired = JniFaultSweep.sweep(what, callee, keys, () -> {});
                System.out.println("jni fault sweep: " + what + ": " + fired + " failed JNI calls, each as promised");
                at += 1 + callee.keys();
            }
        } catch (IllegalArgumentException | AssertionError failure) {
            System.out.println("jni fault sweep: FAILED: " + failure.getMessage());
            System.exit(1);
        }
        System.out.println("jni fault sweep: passed");
    }
}
