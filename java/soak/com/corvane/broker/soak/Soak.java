package com.corvane.broker.soak;

import com.corvane.broker.jdbcnodes.JDBCParameters;
import com.corvane.broker.standin.StandInHost;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.atomic.AtomicLong;

/**
 * Ten million calls (or the first argument) of both natives across all cores. Reports calls per second,
 * the process's resident memory after warm-up and at the end, and live host strings; exits 1 if resident
 * memory grew by more than the limit (second argument, MiB; default 4) or any host string is left alive.
 */
public final class Soak {
    public static void main(String[] args) throws Exception {
        long total = args.length > 0 ? Long.parseLong(args[0]) : 10_000_000L;
        long limitMiB = args.length > 1 ? Long.parseLong(args[1]) : 4;
        int threads = Runtime.getRuntime().availableProcessors();

        StandInHost.reset();
        for (int thread = 0; thread < threads; thread++) {
            StandInHost.putResourceCredentials("res" + thread, "db", "id" + thread, "user" + thread, "pw" + thread);
            StandInHost.putNamedExternalResourceData("k" + thread, "k", "k", new String[] {"a" + thread, "b", "c"});
        }
        for (int round = 0; round < 3; round++) {
            run(threads, total / 10);  // warm-up: compiled code, thread slots, allocator arenas
        }
        System.gc();
        long startRss = residentKiB();
        long start = System.nanoTime();
        long calls = run(threads, total);
        double seconds = (System.nanoTime() - start) / 1e9;
        System.gc();
        long endRss = residentKiB();
        long live = StandInHost.liveStrings();

        System.out.printf("soak: %d calls on %d threads in %.1f s: %.0f calls/s%n", calls, threads, seconds,
                calls / seconds);
        System.out.printf("soak: resident memory %d KiB after warm-up, %d KiB at the end (%+d KiB)%n", startRss,
                endRss, endRss - startRss);
        System.out.printf("soak: live host strings %d%n", live);
        boolean grew = endRss - startRss > limitMiB * 1024;
        if (grew || live != 0) {
            System.out.println("soak: FAILED" + (grew ? ": resident memory grew by more than " + limitMiB + " MiB" : "")
                    + (live != 0 ? ": host strings left alive" : ""));
            System.exit(1);
        }
        System.out.println("soak: passed");
    }

    private static long run(int threads, long total) throws InterruptedException {
        AtomicLong done = new AtomicLong();
        List<Thread> workers = new ArrayList<>();
        for (int thread = 0; thread < threads; thread++) {
            int own = thread;
            long share = total / threads / 2;
            Thread worker = new Thread(() -> {
                String user = "user" + own;
                String first = "a" + own;
                for (long call = 0; call < share; call++) {
                    String[] credentials = JDBCParameters.getResourceUserAndPassword("res" + own, "db", "id" + own);
                    String[] values = JDBCParameters.getNamedExternalResourceData("k" + own, "k", "k");
                    if (!credentials[0].equals(user) || !values[0].equals(first)) {
                        throw new AssertionError("wrong answer on thread " + own);
                    }
                }
                done.addAndGet(2 * share);
            });
            workers.add(worker);
            worker.start();
        }
        for (Thread worker : workers) {
            worker.join();
        }
        return done.get();
    }

    private static long residentKiB() throws IOException {
        for (String line : Files.readAllLines(Path.of("/proc/self/status"))) {
            if (line.startsWith("VmRSS:")) {
                return Long.parseLong(line.replaceAll("[^0-9]", ""));
            }
        }
        throw new IOException("no VmRSS in /proc/self/status");
    }
}
