package com.corvane.broker.jdbcnodes;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.corvane.broker.standin.StandInHost;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.concurrent.atomic.AtomicBoolean;
import java.util.concurrent.atomic.AtomicLong;
import org.junit.jupiter.api.Tag;
import org.junit.jupiter.api.Test;

/**
 * Many threads on both natives at once, each with its own keys, while another thread reseeds unrelated keys:
 * each thread gets its own answers. In the suite for a count of rounds; under stress (tag "stress", a JVM of
 * its own) for dravel.stress.seconds (default 10), with the garbage collector pushed.
 */
class ConcurrentCallsTest extends HostTestSupport {
    private static final long SECONDS = Long.getLong("dravel.stress.seconds", 10);

    @Test
    void everyThreadGetsItsOwnAnswers() throws Exception {
        final int threads = 16;
        final int rounds = 2_000;

        long calls = callOnManyThreads(threads, rounds, 0, false);

        assertEquals((long) threads * rounds * 4, calls);
        assertEquals((long) threads * rounds * 2, StandInHost.calls("getNamedExternalResourceData"));
    }

    @Test
    @Tag("stress")
    void everyAnswerIsRightUnderStressAndNothingIsLeftBehind() throws Exception {
        final int threads = Math.max(8, 2 * Runtime.getRuntime().availableProcessors());

        long calls = callOnManyThreads(threads, 1, SECONDS * 1_000_000_000L, true);

        assertTrue(calls > 0);
        System.out.printf("stress: %d threads, %d calls in %d s%n", threads, calls, SECONDS);
    }

    /**
     * Each thread calls for its own keys: the given rounds at least, then on until the nanoseconds have passed.
     * Returns the number of calls made; no host string is left alive by them.
     */
    private static long callOnManyThreads(int threads, int rounds, long nanos, boolean pushCollector) throws Exception {
        for (int thread = 0; thread < threads; thread++) {
            seed(thread);
        }
        final long live = StandInHost.liveStrings();
        AtomicBoolean stop = new AtomicBoolean();
        AtomicLong calls = new AtomicLong();
        Thread reseeder = new Thread(() -> {
            for (int round = 0; !stop.get(); round++) {
                StandInHost.putResourceCredentials("unrelated" + (round % 64), "db", "id", "u" + round, "p" + round);
                StandInHost.putNamedExternalResourceData("unrelated" + (round % 64), "k", "k", new String[] {"x"});
                if (pushCollector && round % 200 == 0) {
                    System.gc();
                }
            }
        });
        reseeder.start();

        ExecutorService pool = Executors.newFixedThreadPool(threads);
        final long deadline = System.nanoTime() + nanos;
        try {
            List<Future<?>> workers = new ArrayList<>();
            for (int thread = 0; thread < threads; thread++) {
                final int own = thread;
                // The rounds at least, however slowly the threads start (under an emulator, say).
                workers.add(pool.submit(() -> {
                    int round = 0;
                    do {
                        callAndCheck(own);
                        calls.addAndGet(4);
                    } while (++round < rounds || System.nanoTime() < deadline);
                }));
            }
            for (Future<?> worker : workers) {
                worker.get();
            }
        } finally {
            stop.set(true);
            reseeder.join();
            pool.shutdown();
        }
        assertEquals(live, StandInHost.liveStrings());
        return calls.get();
    }

    private static void seed(int thread) {
        String[] values = new String[thread % 5];
        for (int index = 0; index < values.length; index++) {
            values[index] = "value-" + thread + "-" + index + "-\uD83D\uDD11";
        }
        StandInHost.putResourceCredentials("res" + thread, "db" + thread, "id" + thread, "user" + thread, "pw" + thread);
        StandInHost.putDefaultCredentials("db" + thread, "dflt" + thread, "dflt-pw" + thread);
        StandInHost.putNamedExternalResourceData("k" + thread, "k", "k", values);
    }

    private static void callAndCheck(int thread) {
        assertArrayEquals(new String[] {"user" + thread, "pw" + thread},
                JDBCParameters.getResourceUserAndPassword("res" + thread, "db" + thread, "id" + thread));
        assertArrayEquals(new String[] {"dflt" + thread, "dflt-pw" + thread},
                JDBCParameters.getResourceUserAndPassword("res" + thread, "db" + thread, DEFAULT_IDENTITY));
        String[] values = JDBCParameters.getNamedExternalResourceData("k" + thread, "k", "k");
        assertEquals(thread % 5, values.length);
        for (int index = 0; index < values.length; index++) {
            assertEquals("value-" + thread + "-" + index + "-\uD83D\uDD11", values[index]);
        }
        assertNull(JDBCParameters.getNamedExternalResourceData("k" + thread, "k", "missing"));
    }
}
