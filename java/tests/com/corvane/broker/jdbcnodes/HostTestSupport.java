package com.corvane.broker.jdbcnodes;

import static org.junit.jupiter.api.Assertions.assertEquals;

import com.corvane.broker.standin.StandInHost;
import java.io.ByteArrayOutputStream;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import java.util.List;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;

/** Starts every test on an empty stand-in host and ends it with no host string left alive. */
abstract class HostTestSupport {
    static final String DEFAULT_IDENTITY = "default_User@default_Server";
    /** The kinds of C++ exception that the stand-in throws on demand (StandInHost.throwFromHost). */
    static final List<String> THROWN = List.of("runtime_error", "bad_alloc", "own", "int");

    @BeforeEach
    void resetHost() {
        StandInHost.reset();
    }

    @AfterEach
    void noHostStringLeftAlive() {
        assertEquals(0, StandInHost.liveStrings(), "host strings alive after the test");
    }

    /** What the action printed on System.err, where the JVM describes the exceptions it clears. */
    static String errorStreamOf(Runnable action) {
        PrintStream original = System.err;
        ByteArrayOutputStream captured = new ByteArrayOutputStream();
        System.setErr(new PrintStream(captured, true, StandardCharsets.UTF_8));
        try {
            action.run();
        } finally {
            System.setErr(original);
        }
        return captured.toString(StandardCharsets.UTF_8);
    }
}
