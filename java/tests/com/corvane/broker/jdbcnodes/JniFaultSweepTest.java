package com.corvane.broker.jdbcnodes;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.corvane.broker.jnifaults.JniFaultSweep;
import com.corvane.broker.jnifaults.Native;
import com.corvane.broker.jnifaults.Natives;
import com.corvane.broker.standin.StandInHost;
import java.util.List;
import java.util.stream.IntStream;
import org.junit.jupiter.api.Tag;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * Every fallible JNI call of each native failed in turn in the real JVM (the jni-faults agent, in a JVM of
 * its own): every native of the table for keys the host does not hold, and the two lookups for the answers
 * that take different paths: found, not found, the defaults, a list longer than one local frame. After each
 * call no host string is left alive. What only it shows: each failure's outcome in a real JVM, with its real
 * exceptions and local frames, under the JNI checker; the fake JNIEnv's tests show the order of the calls and
 * what each failure describes.
 */
@Tag("jni-faults")
class JniFaultSweepTest extends HostTestSupport {
    private static final Runnable NO_HOST_STRING_ALIVE =
            () -> assertEquals(0, StandInHost.liveStrings(), "host strings alive after the call");

    private static int credentials(String resourceKey, String databaseName, String identity) {
        return JniFaultSweep.sweep("credentials " + resourceKey + "/" + identity,
                Natives.named("getResourceUserAndPassword"), new String[] {resourceKey, databaseName, identity},
                NO_HOST_STRING_ALIVE);
    }

    private static int named(String key) {
        return JniFaultSweep.sweep("named " + key, Natives.named("getNamedExternalResourceData"),
                new String[] {"svc", "db", key}, NO_HOST_STRING_ALIVE);
    }

    static List<Native> natives() {
        return Natives.ALL;
    }

    @ParameterizedTest
    @MethodSource("natives")
    void everyFailedCallOfEachNativeEndsAsPromised(Native callee) {
        final String[] keys = IntStream.rangeClosed(1, callee.keys()).mapToObj(k -> "key" + k).toArray(String[]::new);
        // Each argument's characters fail once at least.
        assertTrue(JniFaultSweep.sweep(callee.name(), callee, keys, NO_HOST_STRING_ALIVE) >= callee.keys());
    }

    @Test
    void everyFailedCallOfTheCredentialLookupEndsAsPromised() {
        StandInHost.putResourceCredentials("orders", "ORDERSDB", "node1", "alice", "s3cret");
        StandInHost.putDefaultCredentials("ORDERSDB", "fallback", "fallback-pw");

        // Three arguments' characters, the class, the array, two elements: each fails once at least.
        assertTrue(credentials("orders", "ORDERSDB", "node1") >= 8);
        assertTrue(credentials("orders", "ORDERSDB", "nobody") >= 8);
        assertTrue(credentials("orders", "ORDERSDB", DEFAULT_IDENTITY) >= 8);
        assertTrue(credentials("orders", "OTHERDB", "node1") >= 8);
    }

    @Test
    void everyFailedCallOfTheNamedLookupEndsAsPromised() {
        final String[] many = IntStream.range(0, 600).mapToObj(i -> "value-" + i).toArray(String[]::new);
        StandInHost.putNamedExternalResourceData("svc", "db", "few", new String[] {"a", "", "b"});
        StandInHost.putNamedExternalResourceData("svc", "db", "many", many);
        StandInHost.putNamedExternalResourceData("svc", "db", "empty", new String[0]);

        assertTrue(named("few") >= 3 + 2 + 3 + 1);
        assertTrue(named("many") >= 3 + 2 + 600 + 3);  // three local frames
        assertTrue(named("empty") >= 3 + 2);
        assertTrue(named("missing") >= 3);
    }
}
