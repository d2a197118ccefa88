package com.corvane.broker.jdbcnodes;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;

import com.corvane.broker.standin.StandInHost;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.Callable;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.concurrent.atomic.AtomicBoolean;
import org.junit.jupiter.api.Test;

/** Many threads at once, each with its own keys, while another thread keeps seeding: each gets its own answer. */
class ConcurrentCallsTest extends HostTestSupport {
    private static final int THREADS = 16;
    private static final int CALLS = 2_000;

    @Test
    void everyThreadGetsItsOwnAnswers() throws Exception {
        for (int thread = 0; thread < THREADS; thread++) {
            StandInHost.putResourceCredentials("res" + thread, "db" + thread, "id" + thread, "user" + thread, "pw" + thread);
            StandInHost.putDefaultCredentials("db" + thread, "dflt" + thread, "dflt-pw" + thread);
            StandInHost.putNamedExternalResourceData("k" + thread, "k", "k", new String[] {"v" + thread, "w" + thread});
        }
        AtomicBoolean done = new AtomicBoolean();
        Thread seeder = new Thread(() -> {
            for (int round = 0; !done.get(); round++) {
                StandInHost.putResourceCredentials("other" + (round % 100), "otherdb", "id", "u", "p");
            }
        });
        seeder.start();

        ExecutorService pool = Executors.newFixedThreadPool(THREADS);
        try {
            List<Future<Void>> results = new ArrayList<>();
            for (int thread = 0; thread < THREADS; thread++) {
                results.add(pool.submit(callsOf(thread)));
            }
            for (Future<Void> result : results) {
                result.get();
            }
        } finally {
            done.set(true);
            seeder.join();
            pool.shutdown();
        }
        assertEquals((long) THREADS * CALLS, StandInHost.calls("getNamedExternalResourceData"));
    }

    private static Callable<Void> callsOf(int thread) {
        String[] credentials = {"user" + thread, "pw" + thread};
        String[] defaults = {"dflt" + thread, "dflt-pw" + thread};
        String[] values = {"v" + thread, "w" + thread};
        return () -> {
            for (int call = 0; call < CALLS; call++) {
                assertArrayEquals(credentials,
                        JDBCParameters.getResourceUserAndPassword("res" + thread, "db" + thread, "id" + thread));
                assertArrayEquals(defaults,
                        JDBCParameters.getResourceUserAndPassword("res" + thread, "db" + thread, DEFAULT_IDENTITY));
                assertArrayEquals(values, JDBCParameters.getNamedExternalResourceData("k" + thread, "k", "k"));
            }
            return null;
        };
    }
}
