package com.corvane.broker.jdbcnodes;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.corvane.broker.standin.StandInHost;
import java.util.Arrays;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;
import org.junit.jupiter.params.provider.ValueSource;

class NamedExternalResourceDataTest extends HostTestSupport {
    private static String[] lookup(String key1, String key2, String key3) {
        return JDBCParameters.getNamedExternalResourceData(key1, key2, key3);
    }

    @Test
    void keepsTheOrderWithRepeatedAndEmptyValues() {
        String[] values = {"jdbc:h2:mem:x", "", "b", "b", "", "a"};
        StandInHost.putNamedExternalResourceData("svc", "db", "url", values);

        assertArrayEquals(values, lookup("svc", "db", "url"));
        assertArrayEquals(new String[] {"svc", "db", "url", "own"}, StandInHost.lastArguments("getNamedExternalResourceData"));
        assertArrayEquals(new String[] {"true"}, StandInHost.lastArguments("threadContext"));
    }

    @Test
    void anEmptyListGivesAnEmptyArrayAndNothingFoundGivesNull() {
        StandInHost.putNamedExternalResourceData("svc", "db", "none", new String[0]);

        assertEquals(0, lookup("svc", "db", "none").length);
        assertNull(lookup("svc", "db", "other"));
        assertNull(lookup("svc", "db", "Url"));
        assertEquals(3, StandInHost.calls("threadContext"));
        assertEquals(0, StandInHost.calls("createString"));
    }

    @Test
    void nullKeysReachTheHostAsEmptyKeys() {
        StandInHost.putNamedExternalResourceData(null, "", null, new String[] {"found"});

        assertArrayEquals(new String[] {"found"}, lookup("", null, ""));
        assertArrayEquals(new String[] {"", "", "", "own"}, StandInHost.lastArguments("getNamedExternalResourceData"));
    }

    @Test
    void seedingTheSameKeysAgainReplacesTheList() {
        StandInHost.putNamedExternalResourceData("svc", "db", "url", new String[] {"old", "older"});
        StandInHost.putNamedExternalResourceData("svc", "db", "url", new String[] {"new"});

        assertArrayEquals(new String[] {"new"}, lookup("svc", "db", "url"));
    }

    /** A failed element's slot stays null; after an OutOfMemoryError no further element is made. */
    @ParameterizedTest
    @ValueSource(booleans = {false, true})
    void anElementThatCannotBeMadeStaysNullAndOnlyRunningOutOfMemoryEndsTheWalk(boolean outOfMemory) {
        StandInHost.putNamedExternalResourceData("svc", "db", "url", new String[] {"a", "b", "c"});
        StandInHost.failCreateString(2, outOfMemory);

        String[][] result = new String[1][];
        String described = errorStreamOf(() -> result[0] = lookup("svc", "db", "url"));

        String error = outOfMemory ? "java.lang.OutOfMemoryError" : "java.lang.IllegalStateException";
        assertArrayEquals(new String[] {"a", null, outOfMemory ? null : "c"}, result[0]);
        assertEquals(1, described.split(error, -1).length - 1, described);
        assertEquals(outOfMemory ? 2 : 3, StandInHost.calls("createString"));
    }

    @Test
    void aLongListLeavesNoLocalReferenceBehind() {
        String[] values = new String[100_000];
        Arrays.setAll(values, index -> "value-" + index);
        StandInHost.putNamedExternalResourceData("svc", "db", "many", values);

        assertArrayEquals(values, lookup("svc", "db", "many"));
    }

    // Every operation, with each kind of C++ exception a host may throw.
    static Stream<Arguments> throwingOperations() {
        return Stream.of("threadContext", "getNamedExternalResourceData")
                .flatMap(operation -> HostTestSupport.THROWN.stream().map(kind -> Arguments.of(operation, kind)));
    }

    @ParameterizedTest
    @MethodSource("throwingOperations")
    void aHostThatThrowsGivesNullWithTheFailureDescribed(String operation, String kind) {
        StandInHost.putNamedExternalResourceData("svc", "db", "url", new String[] {"a"});
        StandInHost.throwFromHost(operation, kind);

        String[][] result = {{"not called"}};
        String described = errorStreamOf(() -> result[0] = lookup("svc", "db", "url"));

        assertNull(result[0]);
        assertTrue(described.contains("java.lang.IllegalStateException"), described);
        assertArrayEquals(new String[] {"a"}, lookup("svc", "db", "url"));
    }

    @Test
    void nullValuesAreRefusedWhenSeeding() {
        assertThrows(NullPointerException.class, () -> StandInHost.putNamedExternalResourceData("a", "b", "c", null));
        assertThrows(NullPointerException.class,
                () -> StandInHost.putNamedExternalResourceData("a", "b", "c", new String[] {"x", null}));
        assertNull(lookup("a", "b", "c"));
    }
}
