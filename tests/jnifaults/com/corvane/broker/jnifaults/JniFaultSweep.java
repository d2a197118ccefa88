package com.corvane.broker.jnifaults;

import java.io.ByteArrayOutputStream;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import java.util.List;
import java.util.Objects;
import java.util.function.Supplier;

/**
 * Fails each fallible JNI call that one native call makes, one at a time (the first call of each function,
 * then the second, until the function is no longer called), and checks every outcome against what the
 * bridge promises: the failure described on the error stream, and null, the exception never reaching the
 * caller, or what the native's shape allows besides (Shape). The next call answers as before.
 *
 * <p>Then, for the first two calls of each function, the same failure again together with a second one, so
 * that a failure is also met while a failure is reported: each FindClass and each ThrowNew call of the native
 * call fails in turn besides. The outcome is then one of the same, but the report itself may be lost.
 * Messages name slots and functions, never values: answers hold passwords.
 */
public final class JniFaultSweep {
    /** What one native call gave: its result, the exception it threw, what it wrote on System.err. */
    private record Outcome(Object result, Throwable thrown, String errors) {}

    /** A call made with faults armed: its outcome, and which faults fired (bit i for the ith armed). */
    private record Armed(Outcome outcome, int fired) {}

    /** The functions a failure is reported with, failed in turn while a first failure is reported. */
    private static final String[] REPORTING = {"FindClass", "ThrowNew"};
    private static final int DOUBLED_CALLS = 2;

    private JniFaultSweep() {}

    /** Sweeps a call of the native with these keys; see the other sweep. */
    public static int sweep(String what, Native callee, String[] keys, Runnable afterEach) {
        return sweep(what, callee.shape(), () -> callee.call(keys), afterEach);
    }

    /**
     * Sweeps the call, which answers in that shape; afterEach runs after every call, faulty or not (a check of
     * the host's own). The call must answer the same every time. Returns the number of faulty calls made.
     */
    public static int sweep(String what, Shape shape, Supplier<Object> call, Runnable afterEach) {
        if (!JniFaults.installed()) {
            throw new AssertionError("the jni-faults agent is not installed: run with -agentpath");
        }
        final Outcome normal = run(call);
        afterEach.run();
        check(normal.thrown == null, what, "the call threw without a fault");
        int faulty = 0;
        for (String function : JniFaults.FUNCTIONS) {
            for (boolean raise : function.equals("GetStringChars") ? new boolean[] {true, false} : new boolean[] {true}) {
                for (int nth = 1;; nth++) {
                    final String fault = what + ": call " + nth + " of " + function + (raise ? "" : " (silent)");
                    JniFaults.arm(function, nth, raise);
                    final Armed armed = runArmed(call, afterEach);
                    if ((armed.fired & 1) == 0) {
                        break;  // no nth call: every call of this function has failed once
                    }
                    faulty++;
                    checkFailed(fault, shape, List.of(function), normal, armed.outcome, true);
                    checkRecovered(fault, call, afterEach, normal);
                    if (nth <= DOUBLED_CALLS) {
                        faulty += sweepReports(fault, shape, call, afterEach, normal, function, nth, raise);
                    }
                }
            }
        }
        return faulty;
    }

    /** The failure again, with each call of a reporting function failing in turn besides. */
    private static int sweepReports(String fault, Shape shape, Supplier<Object> call, Runnable afterEach,
            Outcome normal, String function, int nth, boolean raise) {
        int faulty = 0;
        for (String reporting : REPORTING) {
            for (int nthReport = 1;; nthReport++) {
                final String both = fault + ", and call " + nthReport + " of " + reporting;
                JniFaults.arm(function, nth, raise);
                JniFaults.arm(reporting, nthReport, true);
                final Armed armed = runArmed(call, afterEach);
                if ((armed.fired & 2) == 0) {
                    break;
                }
                faulty++;
                checkFailed(both, shape, List.of(function, reporting), normal, armed.outcome, false);
                checkRecovered(both, call, afterEach, normal);
            }
        }
        return faulty;
    }

    /** The call with the faults armed, which are disarmed after it. */
    private static Armed runArmed(Supplier<Object> call, Runnable afterEach) {
        final Outcome outcome = run(call);  // catches whatever the call throws
        final int fired = JniFaults.disarm();
        afterEach.run();
        return new Armed(outcome, fired);
    }

    private static void checkRecovered(String fault, Supplier<Object> call, Runnable afterEach, Outcome normal) {
        final Outcome next = run(call);
        afterEach.run();
        check(next.thrown == null && Objects.deepEquals(next.result, normal.result), fault,
                "the next call does not answer as before");
    }

    private static void checkFailed(String fault, Shape shape, List<String> failed, Outcome normal, Outcome outcome,
            boolean described) {
        if (outcome.thrown != null) {
            check(shape.reachesCaller(failed), fault,
                    "the exception reached the caller: " + outcome.thrown);
            check(String.valueOf(outcome.thrown.getMessage()).contains(JniFaults.INJECTED), fault,
                    "the caller got another exception than the injected one: " + outcome.thrown.getClass().getName());
            return;
        }
        check(!described || outcome.errors.contains(JniFaults.INJECTED) || outcome.errors.contains("Dravel:"), fault,
                "the failure was not described on the error stream");
        if (outcome.result == null) {
            return;
        }
        final String wrong = shape.wrongAnswer(failed, normal.result, outcome.result);
        check(wrong == null, fault, wrong);
    }

    private static Outcome run(Supplier<Object> call) {
        final PrintStream original = System.err;
        final ByteArrayOutputStream captured = new ByteArrayOutputStream();
        System.setErr(new PrintStream(captured, true, StandardCharsets.UTF_8));
        Object result = null;
        Throwable thrown = null;
        try {
            result = call.get();
        } catch (Throwable throwable) {  // the exception is the outcome under test, whatever it is
            thrown = throwable;
        } finally {
            System.setErr(original);
        }
        return new Outcome(result, thrown, captured.toString(StandardCharsets.UTF_8));
    }

    private static void check(boolean holds, String fault, String complaint) {
        if (!holds) {
            throw new AssertionError(fault + ": " + complaint);
        }
    }
}
