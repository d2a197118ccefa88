package com.corvane.broker.otherhost;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNull;

import com.corvane.broker.jdbcnodes.JDBCParameters;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.stream.IntStream;
import org.junit.jupiter.api.Test;

/**
 * Both natives against the second host in the tree (its data is fixed in its Data.cpp), with strings
 * past any inline buffer, characters outside the BMP, and many threads.
 */
class OtherHostTest {
    private static final String LONG_KEY = "resource-key-of-fifty-five-units-0123456789012345678901";
    private static final String[] VALUES = {
        "a", "", "b", "b", "", "a value that is longer than forty-three units, past any inline buffer", "\uD83D\uDE00"
    };
    private static final String[] MANY = IntStream.range(0, 1000).mapToObj(i -> "value-" + i).toArray(String[]::new);

    private static String[] credentials(String resourceKey, String databaseName, String identity) {
        return JDBCParameters.getResourceUserAndPassword(resourceKey, databaseName, identity);
    }

    private static String[] named(String key1, String key2, String key3) {
        return JDBCParameters.getNamedExternalResourceData(key1, key2, key3);
    }

    /** Every case once; run many times over, on one thread and on several at once. */
    private static void everyCase() {
        assertArrayEquals(new String[] {"alice", "s3cret-orders"}, credentials("orders", "ORDERSDB", "node1"));
        assertArrayEquals(new String[] {"bob", "pw-of-bob"}, credentials(LONG_KEY, "ORDERSDB", "node1"));
        assertArrayEquals(new String[] {"\u00fc-\uD834\uDD1E-user", "p\uD83D\uDD11w"},
                credentials("\uD83D\uDE00-res", "DB\u00e9", "node-\u00fc"));
        assertArrayEquals(new String[] {"dflt", "dflt-pw"}, credentials("orders", "ORDERSDB", "default_User@default_Server"));
        assertArrayEquals(new String[] {"dflt", "dflt-pw"}, credentials("orders", "ORDERSDB", null));
        assertArrayEquals(new String[] {"dflt", "dflt-pw"}, credentials("orders", "ORDERSDB", "nobody"));
        assertArrayEquals(new String[] {"", ""}, credentials("orders", "OTHERDB", "node1"));

        assertArrayEquals(VALUES, named("svc", "db", "values"));
        assertArrayEquals(MANY, named("svc", "db", "many"));
        assertEquals(0, named("svc", "db", "empty").length);
        assertNull(named("svc", "db", "missing"));
        assertNull(named(null, null, null));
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
