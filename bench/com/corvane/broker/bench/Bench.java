package com.corvane.broker.bench;

import com.corvane.broker.jdbcnodes.JDBCParameters;
import com.corvane.broker.standin.StandInHost;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashMap;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.concurrent.atomic.AtomicBoolean;
import java.util.concurrent.atomic.AtomicLong;
import java.util.function.Supplier;

/**
 * The bridge against the floor (an empty native), the reference (the JNI calls that any implementation of
 * these natives must make, with no host layer) and plain Java, all in one JVM: warmed up, then interleaved
 * rounds whose median counts. Writes the table to the Markdown file and the list-size series to the data file
 * named on the command line.
 *
 * <p>The goals printed beside the ratios were set for the bridge when the benchmarks were made: a call costs at
 * most 10 % more than the reference's (credentials, and a list of 100), threads scale at least 90 % as well as
 * the reference's, and a host that holds 100,000 resources costs at most 10 % more a call than one with 10.
 */
public final class Bench {
    private static final int ROUNDS = 41;
    private static final long ROUND_NANOS = 20_000_000L;
    private static final int[] LIST_SIZES = {1, 10, 100, 1000};
    private static final String FLOOR = "floor: empty native";
    private static volatile Object sink;

    public static void main(String[] args) throws Exception {
        Path markdown = Path.of(args[0]);
        Path series = Path.of(args[1]);
        int cores = Runtime.getRuntime().availableProcessors();
        seed(10);

        Map<String, Supplier<Object>> cases = new LinkedHashMap<>();
        Map<String, String[]> javaMap = new HashMap<>();
        javaMap.put(javaKey("res", "DB", "node"), new String[] {"alice", "s3cret-password"});
        cases.put(FLOOR, () -> ReferenceNatives.empty("res", "DB", "node"));
        cases.put("credentials, reference", () -> ReferenceNatives.credentials("res", "DB", "node"));
        cases.put("credentials, bridge (found)", () -> JDBCParameters.getResourceUserAndPassword("res", "DB", "node"));
        cases.put("credentials, bridge (marker)",
                () -> JDBCParameters.getResourceUserAndPassword("res", "DB", "default_User@default_Server"));
        cases.put("credentials, plain Java", () -> javaMap.get(javaKey("res", "DB", "node")).clone());
        for (int size : LIST_SIZES) {
            String key = "list" + size;
            javaMap.put(javaKey("svc", "DB", key), values(size));
            cases.put("list " + size + ", reference", () -> ReferenceNatives.list("svc", "DB", key));
            cases.put("list " + size + ", bridge", () -> JDBCParameters.getNamedExternalResourceData("svc", "DB", key));
            cases.put("list " + size + ", plain Java", () -> javaMap.get(javaKey("svc", "DB", key)).clone());
        }
        check();

        Map<String, double[]> samples = samples(cases);
        Map<String, Double> medians = new LinkedHashMap<>();
        samples.forEach((name, values) -> medians.put(name, median(values)));
        List<Integer> threadCounts = new ArrayList<>();
        for (int threads = 1; threads <= Math.min(8, cores); threads *= 2) {
            threadCounts.add(threads);
        }
        if (!threadCounts.contains(Math.min(8, cores))) {
            threadCounts.add(Math.min(8, cores));
        }
        Map<String, Supplier<Object>> threaded = new LinkedHashMap<>();
        threaded.put("bridge", cases.get("credentials, bridge (found)"));
        threaded.put("reference", cases.get("credentials, reference"));
        Map<String, double[]> throughput = throughputs(threaded, threadCounts);
        double[] sizes = sizeMedians();

        StringBuilder out = new StringBuilder();
        out.append("# Benchmark results\n\n");
        out.append(String.format("Machine: %d cores; %s %s. One JVM, %d interleaved rounds: ns per call is the"
                + " median over the rounds, a ratio the median of the rounds' own ratios.%n%n", cores,
                System.getProperty("java.vm.name"), System.getProperty("java.version"), ROUNDS));
        out.append("| case | ns per call |\n|---|---:|\n");
        medians.forEach((name, nanos) -> out.append(String.format("| %s | %.1f |%n", name, nanos)));
        double floor = medians.get(FLOOR);
        out.append("\n| ratio | value | goal |\n|---|---:|---|\n");
        ratio(out, "credentials: bridge / reference",
                pairedRatio(samples, "credentials, bridge (found)", "credentials, reference"), "<= 1.10");
        ratio(out, "credentials: reference / floor", pairedRatio(samples, "credentials, reference", FLOOR), "");
        for (int size : LIST_SIZES) {
            ratio(out, "list " + size + ": bridge / reference",
                    pairedRatio(samples, "list " + size + ", bridge", "list " + size + ", reference"),
                    size == 100 ? "<= 1.10" : "");
            ratio(out, "list " + size + ": reference / floor",
                    pairedRatio(samples, "list " + size + ", reference", FLOOR), "");
        }
        out.append("\n| threads | bridge calls/s | bridge efficiency | reference calls/s | reference efficiency |"
                + " bridge / reference efficiency (goal >= 0.90) |\n|---:|---:|---:|---:|---:|---:|\n");
        for (int index = 0; index < threadCounts.size(); index++) {
            int threads = threadCounts.get(index);
            double bridge = throughput.get("bridge")[index];
            double reference = throughput.get("reference")[index];
            double bridgeEfficiency = bridge / (threads * throughput.get("bridge")[0]);
            double referenceEfficiency = reference / (threads * throughput.get("reference")[0]);
            out.append(String.format("| %d | %.0f | %.2f | %.0f | %.2f | %.2f |%n", threads, bridge, bridgeEfficiency,
                    reference, referenceEfficiency, bridgeEfficiency / referenceEfficiency));
        }
        out.append("\n| resources held by the host | credentials, bridge (found), ns per call |\n|---:|---:|\n");
        out.append(String.format("| 10 | %.1f |%n| 100,000 | %.1f |%n", sizes[0], sizes[1]));
        out.append(String.format("%nRatio 100,000 / 10: %.2f (goal <= 1.10)%n", sizes[2]));
        out.append("\n![ns per call against list size](list-size.png)\n");
        System.out.print(out);
        Files.writeString(markdown, out.toString());

        StringBuilder data = new StringBuilder("# size bridge reference floor\n");
        for (int size : LIST_SIZES) {
            data.append(String.format("%d %.1f %.1f %.1f%n", size, medians.get("list " + size + ", bridge"),
                    medians.get("list " + size + ", reference"), floor));
        }
        Files.writeString(series, data.toString());
    }

    private static void ratio(StringBuilder out, String name, double value, String goal) {
        out.append(String.format("| %s | %.2f | %s |%n", name, value, goal));
    }

    private static String javaKey(String a, String b, String c) {
        return a + '\u001f' + b + '\u001f' + c;
    }

    private static String[] values(int size) {
        String[] values = new String[size];
        Arrays.setAll(values, index -> "value-" + index + "-of-the-list");
        return values;
    }

    private static void seed(int resources) {
        StandInHost.reset();
        for (int index = 0; index < resources - 1; index++) {
            StandInHost.putResourceCredentials("res" + index, "DB", "node", "user" + index, "password" + index);
        }
        StandInHost.putResourceCredentials("res", "DB", "node", "alice", "s3cret-password");
        StandInHost.putDefaultCredentials("DB", "dflt", "dflt-password");
        ReferenceNatives.put("res", "DB", "node", new String[] {"alice", "s3cret-password"});
        for (int size : LIST_SIZES) {
            StandInHost.putNamedExternalResourceData("svc", "DB", "list" + size, values(size));
            ReferenceNatives.put("svc", "DB", "list" + size, values(size));
        }
    }

    private static void check() {
        String[] expected = {"alice", "s3cret-password"};
        if (!Arrays.equals(expected, JDBCParameters.getResourceUserAndPassword("res", "DB", "node"))
                || !Arrays.equals(expected, ReferenceNatives.credentials("res", "DB", "node"))
                || !Arrays.equals(values(100), JDBCParameters.getNamedExternalResourceData("svc", "DB", "list100"))
                || !Arrays.equals(values(100), ReferenceNatives.list("svc", "DB", "list100"))) {
            throw new AssertionError("a benchmarked call gives a wrong answer");
        }
    }

    /** Nanoseconds per call of one timed batch that lasts about ROUND_NANOS. */
    private static double batch(Supplier<Object> call) {
        long calls = 0;
        long start = System.nanoTime();
        long elapsed;
        do {
            for (int index = 0; index < 64; index++) {
                sink = call.get();
            }
            calls += 64;
            elapsed = System.nanoTime() - start;
        } while (elapsed < ROUND_NANOS);
        return (double) elapsed / calls;
    }

    /** Nanoseconds per call of each case in every round, after a warm-up; the cases take turns in each round. */
    private static Map<String, double[]> samples(Map<String, Supplier<Object>> cases) {
        for (int round = 0; round < 5; round++) {
            cases.values().forEach(Bench::batch);  // warm-up
        }
        Map<String, double[]> samples = new LinkedHashMap<>();
        cases.keySet().forEach(name -> samples.put(name, new double[ROUNDS]));
        for (int round = 0; round < ROUNDS; round++) {
            for (Map.Entry<String, Supplier<Object>> each : cases.entrySet()) {
                samples.get(each.getKey())[round] = batch(each.getValue());
            }
        }
        return samples;
    }

    /** The median over rounds of one case's time over another's in the same round, so that a slow spell cancels. */
    private static double pairedRatio(Map<String, double[]> samples, String numerator, String denominator) {
        double[] ratios = new double[ROUNDS];
        Arrays.setAll(ratios, round -> samples.get(numerator)[round] / samples.get(denominator)[round]);
        return median(ratios);
    }

    private static double median(double[] values) {
        double[] sorted = values.clone();
        Arrays.sort(sorted);
        return sorted[sorted.length / 2];
    }

    /** Calls per second with each thread count, each case and count interleaved over rounds; median. */
    private static Map<String, double[]> throughputs(Map<String, Supplier<Object>> cases, List<Integer> counts)
            throws InterruptedException {
        Map<String, double[][]> samples = new LinkedHashMap<>();
        int rounds = 7;
        cases.keySet().forEach(name -> samples.put(name, new double[counts.size()][rounds]));
        for (int round = -1; round < rounds; round++) {  // round -1 warms up
            for (int index = 0; index < counts.size(); index++) {
                for (Map.Entry<String, Supplier<Object>> each : cases.entrySet()) {
                    double rate = rate(each.getValue(), counts.get(index));
                    if (round >= 0) {
                        samples.get(each.getKey())[index][round] = rate;
                    }
                }
            }
        }
        Map<String, double[]> result = new LinkedHashMap<>();
        samples.forEach((name, perCount) ->
                result.put(name, Arrays.stream(perCount).mapToDouble(Bench::median).toArray()));
        return result;
    }

    private static double rate(Supplier<Object> call, int threads) throws InterruptedException {
        AtomicBoolean go = new AtomicBoolean();
        AtomicBoolean stop = new AtomicBoolean();
        AtomicLong calls = new AtomicLong();
        List<Thread> workers = new ArrayList<>();
        for (int thread = 0; thread < threads; thread++) {
            Thread worker = new Thread(() -> {
                long own = 0;
                while (!go.get()) {
                    Thread.onSpinWait();
                }
                while (!stop.get()) {
                    for (int index = 0; index < 64; index++) {
                        sink = call.get();
                    }
                    own += 64;
                }
                calls.addAndGet(own);
            });
            workers.add(worker);
            worker.start();
        }
        long start = System.nanoTime();
        go.set(true);
        Thread.sleep(200);
        stop.set(true);
        long elapsed = System.nanoTime() - start;
        for (Thread worker : workers) {
            worker.join();
        }
        return calls.get() * 1e9 / elapsed;
    }

    /** The found credential call with 10 and with 100,000 resources held, alternating: both medians, and the
     *  median of each round's ratio. */
    private static double[] sizeMedians() {
        Supplier<Object> call = () -> JDBCParameters.getResourceUserAndPassword("res", "DB", "node");
        int rounds = 9;
        double[] small = new double[rounds];
        double[] large = new double[rounds];
        double[] ratios = new double[rounds];
        for (int round = -1; round < rounds; round++) {
            seed(10);
            batch(call);
            double tenHeld = batch(call);
            seed(100_000);
            batch(call);
            double manyHeld = batch(call);
            if (round >= 0) {
                small[round] = tenHeld;
                large[round] = manyHeld;
                ratios[round] = manyHeld / tenHeld;
            }
        }
        return new double[] {median(small), median(large), median(ratios)};
    }
}
