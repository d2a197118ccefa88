package com.corvane.broker.jdbcnodes;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.corvane.broker.standin.StandInHost;
import org.junit.jupiter.api.Tag;
import org.junit.jupiter.api.Test;

/**
 * Arguments whose characters the JVM cannot supply. Runs alone, on JDK 25 with a limit on the JVM's
 * internal native memory (-XX:MallocLimit=mtInternal:60m:oom), under which GetStringChars of a
 * 40-million-character string returns null without raising anything. What only it shows: HotSpot's own
 * silent failure, where the jni-faults sweep imitates one.
 */
@Tag("malloc-limit")
class ArgumentCharactersTest extends HostTestSupport {
    private static final String HUGE = "x".repeat(40_000_000);

    @Test
    void anArgumentThatCannotBeReadGivesNullAndNeverTheEmptyArgumentsData() {
        StandInHost.putDefaultCredentials("db", "dflt", "dflt-pw");
        StandInHost.putNamedExternalResourceData("", "k", "k", new String[] {"held under the empty key"});

        String[][] results = new String[2][];
        String described = errorStreamOf(() -> {
            results[0] = JDBCParameters.getResourceUserAndPassword("res", "db", HUGE);
            results[1] = JDBCParameters.getNamedExternalResourceData(HUGE, "k", "k");
        });

        assertNull(results[0], "the default credentials of db");
        assertNull(results[1], "the list held under the empty key");
        assertEquals(0, StandInHost.calls("startParameters"));
        assertEquals(0, StandInHost.calls("getNamedExternalResourceData"));
        assertEquals(2, described.split("java.lang.OutOfMemoryError", -1).length - 1, described);
        assertFalse(described.contains("xxxxxxxx"), "an argument's value was shown");
        // A null argument still counts as the empty one.
        assertArrayEquals(new String[] {"held under the empty key"},
                JDBCParameters.getNamedExternalResourceData(null, "k", "k"));
    }
}
