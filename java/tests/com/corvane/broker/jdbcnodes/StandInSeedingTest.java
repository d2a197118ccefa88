package com.corvane.broker.jdbcnodes;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assumptions.assumeTrue;

import com.corvane.broker.standin.StandInHost;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/** The stand-in's generic seeding: what put keeps apart and what it refuses. */
class StandInSeedingTest extends HostTestSupport {
    private static final String RESOURCE_LOOKUP = "getResourceUserIdAndPassword";
    private static final String DEFAULT_LOOKUP = "getDefaultDBUserAndPassword";
    private static final String NAMED_LOOKUP = "getNamedExternalResourceData";

    private static String[] texts(String... texts) {
        return texts;
    }

    @Test
    void theSameKeysSeededForTwoOperationsAnswerEachItsOwn() {
        StandInHost.put(RESOURCE_LOOKUP, texts("a", "b", "c"), texts("alice", "pw"));
        StandInHost.put(NAMED_LOOKUP, texts("a", "b", "c"), texts("one", "two", "three"));
        StandInHost.put(DEFAULT_LOOKUP, texts("b"), texts("dflt", "dflt-pw"));

        assertArrayEquals(texts("alice", "pw"), JDBCParameters.getResourceUserAndPassword("a", "b", "c"));
        assertArrayEquals(texts("one", "two", "three"), JDBCParameters.getNamedExternalResourceData("a", "b", "c"));
        assertArrayEquals(texts("dflt", "dflt-pw"), JDBCParameters.getResourceUserAndPassword("a", "b", ""));
    }

    static Stream<Arguments> refusedPuts() {
        String[] three = texts("a", "b", "c");
        String[] two = texts("user", "pw");
        return Stream.of(
                Arguments.of("unknown operation", IllegalArgumentException.class, "getPassword", three, two),
                Arguments.of("no operation", IllegalArgumentException.class, null, three, two),
                Arguments.of("a name differing in case", IllegalArgumentException.class, "getresourceuseridandpassword", three, two),
                Arguments.of("an operation that looks nothing up", IllegalArgumentException.class, "startParameters", texts(), texts()),
                Arguments.of("createString", IllegalArgumentException.class, "createString", texts(), texts()),
                Arguments.of("too few keys", IllegalArgumentException.class, RESOURCE_LOOKUP, texts("a", "b"), two),
                Arguments.of("too many keys", IllegalArgumentException.class, DEFAULT_LOOKUP, three, two),
                Arguments.of("too few values", IllegalArgumentException.class, RESOURCE_LOOKUP, three, texts("user")),
                Arguments.of("too many values", IllegalArgumentException.class, DEFAULT_LOOKUP, texts("db"), three),
                Arguments.of("null keys", NullPointerException.class, NAMED_LOOKUP, null, two),
                Arguments.of("null values", NullPointerException.class, NAMED_LOOKUP, three, null),
                Arguments.of("a null key", NullPointerException.class, NAMED_LOOKUP, texts("a", null, "c"), two),
                Arguments.of("a null value", NullPointerException.class, RESOURCE_LOOKUP, three, texts("user", null)));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("refusedPuts")
    void refusesAPutThatNoLookupCouldAnswer(
            String name, Class<? extends Throwable> thrown, String operation, String[] keys, String[] values) {
        assertThrows(thrown, () -> StandInHost.put(operation, keys, values));
    }

    @Test
    void createStringCannotBeMadeToThrow() {
        assertThrows(IllegalArgumentException.class, () -> StandInHost.throwFromHost("createString", "int"));
    }

    /** This JVM's address space now, in bytes (/proc/self/status). */
    private static long addressSpace() throws IOException {
        for (String line : Files.readAllLines(Path.of("/proc/self/status"), StandardCharsets.US_ASCII)) {
            if (line.startsWith("VmSize:")) {
                return Long.parseLong(line.replaceAll("[^0-9]", "")) * 1024;
            }
        }
        throw new IOException("no VmSize in /proc/self/status");
    }

    /** Runs prlimit on this JVM with the arguments; its output, trimmed. */
    private static String prlimit(String... arguments) throws IOException, InterruptedException {
        String[] command = new String[arguments.length + 3];
        command[0] = "prlimit";
        command[1] = "--pid";
        command[2] = Long.toString(ProcessHandle.current().pid());
        System.arraycopy(arguments, 0, command, 3, arguments.length);
        Process process = new ProcessBuilder(command).redirectErrorStream(true).start();
        String output = new String(process.getInputStream().readAllBytes(), StandardCharsets.UTF_8).trim();
        assertEquals(0, process.waitFor(), "prlimit: " + output);
        return output;
    }

    @Test
    void aPutThatMemoryCannotHoldIsAnOutOfMemoryError() throws Exception {
        // A sanitizer's allocator ends the process where memory runs out, instead of failing the allocation;
        // under an emulator the address space limited is the emulator's.
        assumeTrue(System.getenv("ASAN_OPTIONS") == null && System.getenv("TSAN_OPTIONS") == null,
                "under a sanitizer");
        assumeTrue(System.getenv().getOrDefault("DRAVEL_JVM_EMULATOR", "").isEmpty(), "under an emulator");
        // 100 MB in the heap, Latin-1; its copy in the host, in UTF-16 units, twice that, in one allocation
        // that the address space given below cannot hold, while the JVM's own needs meanwhile fit.
        String value = "x".repeat(100_000_000);
        String soft = prlimit("--as", "--raw", "--noheadings", "--output=SOFT");
        prlimit("--as=" + (addressSpace() + (64L << 20)) + ":");
        try {
            assertThrows(OutOfMemoryError.class,
                    () -> StandInHost.put(NAMED_LOOKUP, texts("a", "b", "c"), texts(value)));
        } finally {
            prlimit("--as=" + soft + ":");
        }
    }
}
