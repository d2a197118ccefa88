package com.corvane.broker.jdbcnodes;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;

import com.corvane.broker.standin.StandInHost;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/** The stand-in's generic seeding: what put keeps apart and what it refuses. */
class StandInSeedingTest extends HostTestSupport {
    private static final String RESOURCE_LOOKUP = "getResourceUserIdAndPassword";
    private static final String DEFAULT_LOOKUP = "getDefaultDBUserAndPassword";
    private static final String NAMED_LOOKUP = "getNamedExternalResourceData";

    private static String[] texts(String... texts) {
        return texts;
    }

    @Test
    void theSameKeysSeededForTwoOperationsAnswerEachItsOwn() {
        StandInHost.put(RESOURCE_LOOKUP, texts("a", "b", "c"), texts("alice", "pw"));
        StandInHost.put(NAMED_LOOKUP, texts("a", "b", "c"), texts("one", "two", "three"));
        StandInHost.put(DEFAULT_LOOKUP, texts("b"), texts("dflt", "dflt-pw"));

        assertArrayEquals(texts("alice", "pw"), JDBCParameters.getResourceUserAndPassword("a", "b", "c"));
        assertArrayEquals(texts("one", "two", "three"), JDBCParameters.getNamedExternalResourceData("a", "b", "c"));
        assertArrayEquals(texts("dflt", "dflt-pw"), JDBCParameters.getResourceUserAndPassword("a", "b", ""));
    }

    static Stream<Arguments> refusedPuts() {
        String[] three = texts("a", "b", "c");
        String[] two = texts("user", "pw");
        return Stream.of(
                Arguments.of("unknown operation", IllegalArgumentException.class, "getPassword", three, two),
                Arguments.of("no operation", IllegalArgumentException.class, null, three, two),
                Arguments.of("a name differing in case", IllegalArgumentException.class, "getresourceuseridandpassword", three, two),
                Arguments.of("an operation that looks nothing up", IllegalArgumentException.class, "startParameters", texts(), texts()),
                Arguments.of("createString", IllegalArgumentException.class, "createString", texts(), texts()),
                Arguments.of("too few keys", IllegalArgumentException.class, RESOURCE_LOOKUP, texts("a", "b"), two),
                Arguments.of("too many keys", IllegalArgumentException.class, DEFAULT_LOOKUP, three, two),
                Arguments.of("too few values", IllegalArgumentException.class, RESOURCE_LOOKUP, three, texts("user")),
                Arguments.of("too many values", IllegalArgumentException.class, DEFAULT_LOOKUP, texts("db"), three),
                Arguments.of("null keys", NullPointerException.class, NAMED_LOOKUP, null, two),
                Arguments.of("null values", NullPointerException.class, NAMED_LOOKUP, three, null),
                Arguments.of("a null key", NullPointerException.class, NAMED_LOOKUP, texts("a", null, "c"), two),
                Arguments.of("a null value", NullPointerException.class, RESOURCE_LOOKUP, three, texts("user", null)));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("refusedPuts")
    void refusesAPutThatNoLookupCouldAnswer(
            String name, Class<? extends Throwable> thrown, String operation, String[] keys, String[] values) {
        assertThrows(thrown, () -> StandInHost.put(operation, keys, values));
    }

    @Test
    void createStringCannotBeMadeToThrow() {
        assertThrows(IllegalArgumentException.class, () -> StandInHost.throwFromHost("createString", "int"));
    }
}
