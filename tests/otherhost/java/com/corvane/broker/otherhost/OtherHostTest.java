package com.corvane.broker.otherhost;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.corvane.broker.jdbcnodes.JDBCParameters;
import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.stream.IntStream;
import org.junit.jupiter.api.Test;

/**
 * Both natives against the second host in the tree, whose data they read from its data.tsv (beside the folder
 * of these tests): strings past any inline buffer, characters outside the BMP, and many threads.
 */
class OtherHostTest {
    private static final String DEFAULT_IDENTITY = "default_User@default_Server";
    private static final List<String[]> LINES = lines();
    private static final List<String[]> RESOURCES = ofKind("resource");
    private static final String[] DEFAULTS = ofKind("default").get(0);
    private static final List<String[]> NAMED = named();

    private static List<String[]> lines() {
        Path data = Path.of(System.getProperty("dravel.host.tests")).resolveSibling("data.tsv");
        try {
            return Files.readAllLines(data, StandardCharsets.UTF_8).stream()
                    .filter(line -> !line.isEmpty() && !line.startsWith("#"))
                    .map(line -> line.split("\t", -1))
                    .toList();
        } catch (IOException failure) {
            throw new UncheckedIOException(failure);
        }
    }

    private static List<String[]> ofKind(String kind) {
        return LINES.stream().filter(fields -> fields[0].equals(kind)).map(fields -> Arrays.copyOfRange(fields, 1,
                fields.length)).toList();
    }

    /** Each list as its three keys, then its values. */
    private static List<String[]> named() {
        List<String[]> lists = new ArrayList<>(ofKind("named"));
        for (String[] numbered : ofKind("numbered")) {
            String[] values = IntStream.range(0, Integer.parseInt(numbered[4]))
                    .mapToObj(index -> numbered[3] + index).toArray(String[]::new);
            String[] list = Arrays.copyOf(numbered, 3 + values.length);
            System.arraycopy(values, 0, list, 3, values.length);
            lists.add(list);
        }
        return lists;
    }

    private static String[] credentials(String resourceKey, String databaseName, String identity) {
        return JDBCParameters.getResourceUserAndPassword(resourceKey, databaseName, identity);
    }

    private static String[] named(String key1, String key2, String key3) {
        return JDBCParameters.getNamedExternalResourceData(key1, key2, key3);
    }

    /** Every case once; run many times over, on one thread and on several at once. */
    private static void everyCase() {
        for (String[] held : RESOURCES) {
            assertArrayEquals(new String[] {held[3], held[4]}, credentials(held[0], held[1], held[2]));
        }
        String[] defaults = {DEFAULTS[1], DEFAULTS[2]};
        String resource = RESOURCES.get(0)[0];
        assertArrayEquals(defaults, credentials(resource, DEFAULTS[0], DEFAULT_IDENTITY));
        assertArrayEquals(defaults, credentials(resource, DEFAULTS[0], null));
        assertArrayEquals(defaults, credentials(resource, DEFAULTS[0], "nobody"));
        assertArrayEquals(new String[] {"", ""}, credentials(resource, "no such database", "node1"));

        for (String[] list : NAMED) {
            assertArrayEquals(Arrays.copyOfRange(list, 3, list.length), named(list[0], list[1], list[2]));
        }
        assertNull(named("no", "such", "list"));
        assertNull(named(null, null, null));
    }

    @Test
    void theDataHoldsWhatTheCasesNeed() {
        assertTrue(RESOURCES.stream().anyMatch(held -> held[0].length() > 43), "a key past any inline buffer");
        assertTrue(NAMED.stream().anyMatch(list -> list.length == 3), "an empty list");
        assertTrue(NAMED.stream().anyMatch(list -> list.length > 3 + 256), "a list longer than a local frame");
        assertEquals(1, ofKind("default").size());
    }

    @Test
    void answersAsTheHostHoldsOverManyRounds() {
        for (int round = 0; round < 200; round++) {
            everyCase();
        }
    }

    @Test
    void answersTheSameOnManyThreadsAtOnce() throws Exception {
        ExecutorService threads = Executors.newFixedThreadPool(8);
        try {
            List<Future<?>> running = new ArrayList<>();
            for (int thread = 0; thread < 8; thread++) {
                running.add(threads.submit(() -> {
                    for (int round = 0; round < 100; round++) {
                        everyCase();
                    }
                }));
            }
            for (Future<?> each : running) {
                each.get();
            }
        } finally {
            threads.shutdown();
        }
    }
}
