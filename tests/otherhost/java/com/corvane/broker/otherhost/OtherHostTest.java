package com.corvane.broker.otherhost;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.corvane.broker.jdbcnodes.JDBCParameters;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import org.junit.jupiter.api.Test;

/**
 * Both natives against the second host in the tree, whose data (OtherHostData, its data.tsv as read) they
 * expect: strings past any inline buffer, characters outside the BMP, and many threads.
 */
class OtherHostTest {
    private static final String DEFAULT_IDENTITY = "default_User@default_Server";
    private static final List<String[]> RESOURCES = OtherHostData.rows("resource");
    private static final String[] DEFAULTS = OtherHostData.rows("default").get(0);
    private static final List<String[]> NAMED = OtherHostData.rows("named");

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
        assertEquals(1, OtherHostData.rows("default").size());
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
