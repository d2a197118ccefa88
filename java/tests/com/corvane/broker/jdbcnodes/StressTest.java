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
 * Many threads on both natives for a bounded time, each with its own keys, while another thread reseeds
 * unrelated keys and the garbage collector is pushed. The time is dravel.stress.seconds (default 10).
 */
@Tag("stress")
class StressTest extends HostTestSupport {
    private static final int THREADS = Math.max(8, 2 * Runtime.getRuntime().availableProcessors());
    private static final long SECONDS = Long.getLong("dravel.stress.seconds", 10);

    @Test
    void everyAnswerIsRightAndNothingIsLeftBehind() throws Exception {
        for (int thread = 0; thread < THREADS; thread++) {
            seed(thread);
        }
        long live = StandInHost.liveStrings();
        AtomicBoolean stop = new AtomicBoolean();
        AtomicLong calls = new AtomicLong();
        Thread reseeder = new Thread(() -> {
            for (int round = 0; !stop.get(); round++) {
                StandInHost.putResourceCredentials("unrelated" + (round % 64), "db", "id", "u" + round, "p" + round);
                StandInHost.putNamedExternalResourceData("unrelated" + (round % 64), "k", "k", new String[] {"x"});
                if (round % 200 == 0) {
                    System.gc();
                }
            }
        });
        reseeder.start();

        ExecutorService pool = Executors.newFixedThreadPool(THREADS);
        long deadline = System.nanoTime() + SECONDS * 1_000_000_000L;
        try {
            List<Future<?>> workers = new ArrayList<>();
            for (int thread = 0; thread < THREADS; thread++) {
                int own = thread;
                // At least one round each, however slowly the threads start (under an emulator, say).
                workers.add(pool.submit(() -> {
                    do {
                        callAndCheck(own);
                        calls.addAndGet(4);
                    } while (System.nanoTime() < deadline);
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
        assertTrue(calls.get() > 0);
        assertEquals(live, StandInHost.liveStrings());
        System.out.printf("stress: %d threads, %d calls in %d s%n", THREADS, calls.get(), SECONDS);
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
