package com.corvane.broker.jnifaults;

import com.corvane.broker.jdbcnodes.JDBCParameters;
import java.util.Arrays;

/**
 * The sweep against any host, for the keys it is given: --resource KEY DATABASE IDENTITY and --named KEY1
 * KEY2 KEY3, each as often as wanted. Prints one line a lookup and, last, "jni fault sweep: passed"; exits 1
 * on the first outcome the bridge does not promise.
 */
public final class SweepHost {
    private SweepHost() {}

    public static void main(String[] arguments) {
        if (arguments.length == 0 || arguments.length % 4 != 0) {
            System.out.println("jni fault sweep: FAILED: give --resource or --named, each with three keys");
            System.exit(1);
        }
        try {
            for (int at = 0; at < arguments.length; at += 4) {
                final String[] keys = Arrays.copyOfRange(arguments, at + 1, at + 4);
                final boolean list = switch (arguments[at]) {
                    case "--resource" -> false;
                    case "--named" -> true;
                    default -> throw new IllegalArgumentException("unknown option " + arguments[at]);
                };
                final String what = arguments[at] + " " + String.join(" ", keys);
                final int fired = JniFaultSweep.sweep(what, list, () -> list
                        ? JDBCParameters.getNamedExternalResourceData(keys[0], keys[1], keys[2])
                        : JDBCParameters.getResourceUserAndPassword(keys[0], keys[1], keys[2]), () -> {});
                System.out.println("jni fault sweep: " + what + ": " + fired + " failed JNI calls, each as promised");
            }
        } catch (AssertionError failure) {
            System.out.println("jni fault sweep: FAILED: " + failure.getMessage());
            System.exit(1);
        }
        System.out.println("jni fault sweep: passed");
    }
}
