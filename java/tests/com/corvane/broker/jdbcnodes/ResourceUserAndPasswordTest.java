package com.corvane.broker.jdbcnodes;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.corvane.broker.standin.StandInHost;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;
import org.junit.jupiter.params.provider.NullAndEmptySource;
import org.junit.jupiter.params.provider.ValueSource;

class ResourceUserAndPasswordTest extends HostTestSupport {
    private static final String RESOURCE_LOOKUP = "getResourceUserIdAndPassword";
    private static final String DEFAULT_LOOKUP = "getDefaultDBUserAndPassword";

    private static String[] lookup(String resourceKey, String databaseName, String identity) {
        return JDBCParameters.getResourceUserAndPassword(resourceKey, databaseName, identity);
    }

    @Test
    void returnsTheResourceCredentialsWithoutTheDefaultLookup() {
        StandInHost.putResourceCredentials("orders", "ORDERSDB", "node1", "alice", "s3cret");
        StandInHost.putDefaultCredentials("ORDERSDB", "fallback", "fallback-pw");

        assertArrayEquals(new String[] {"alice", "s3cret"}, lookup("orders", "ORDERSDB", "node1"));
        assertArrayEquals(new String[] {"orders", "ORDERSDB", "node1"}, StandInHost.lastArguments(RESOURCE_LOOKUP));
        assertEquals(1, StandInHost.calls(RESOURCE_LOOKUP));
        assertEquals(0, StandInHost.calls(DEFAULT_LOOKUP));
    }

    @ParameterizedTest
    @NullAndEmptySource
    @ValueSource(strings = {DEFAULT_IDENTITY})
    void markerOrNoIdentityGivesTheDefaultsWithoutAResourceLookup(String identity) {
        StandInHost.putResourceCredentials("orders", "ORDERSDB", identity == null ? "" : identity, "alice", "pw");
        StandInHost.putDefaultCredentials("ORDERSDB", "dflt", "dflt-pw");

        assertArrayEquals(new String[] {"dflt", "dflt-pw"}, lookup("orders", "ORDERSDB", identity));
        assertEquals(0, StandInHost.calls(RESOURCE_LOOKUP));
        assertEquals(1, StandInHost.calls(DEFAULT_LOOKUP));
        assertArrayEquals(new String[] {"ORDERSDB", "true"}, StandInHost.lastArguments(DEFAULT_LOOKUP));
    }

    @ParameterizedTest
    @ValueSource(strings = {
        "DEFAULT_USER@DEFAULT_SERVER",
        "default_user@default_server",
        "default_User@default_Serve",
        "default_User@default_Server ",
        " default_User@default_Server",
        "default_User@default_Server\0",
        "default_User@default_Server\0x",
    })
    void nearMarkersAreLookedUpAsResources(String identity) {
        StandInHost.putResourceCredentials("orders", "ORDERSDB", identity, "alice", "pw");
        StandInHost.putDefaultCredentials("ORDERSDB", "dflt", "dflt-pw");

        assertArrayEquals(new String[] {"alice", "pw"}, lookup("orders", "ORDERSDB", identity));
        assertEquals(1, StandInHost.calls(RESOURCE_LOOKUP));
        assertEquals(0, StandInHost.calls(DEFAULT_LOOKUP));
    }

    @Test
    void nullResourceKeyIsLookedUpAsTheEmptyKey() {
        StandInHost.putResourceCredentials("", "ORDERSDB", "node1", "alice", "pw");

        assertArrayEquals(new String[] {"alice", "pw"}, lookup(null, "ORDERSDB", "node1"));
        assertArrayEquals(new String[] {"", "ORDERSDB", "node1"}, StandInHost.lastArguments(RESOURCE_LOOKUP));
    }

    @Test
    void nullDatabaseNameFallsBackToTheDefaultsOfTheEmptyName() {
        StandInHost.putDefaultCredentials("", "anon", "anon-pw");

        assertArrayEquals(new String[] {"anon", "anon-pw"}, lookup(null, null, null));
    }

    @Test
    void aResourceNotFoundFallsBackToTheDefaultsOfTheSameDatabase() {
        StandInHost.putResourceCredentials("orders", "ORDERSDB", "node1", "alice", "pw");
        StandInHost.putDefaultCredentials("ORDERSDB", "dflt", "dflt-pw");
        StandInHost.putDefaultCredentials("OTHERDB", "other", "other-pw");

        // Each key must match exactly.
        assertArrayEquals(new String[] {"dflt", "dflt-pw"}, lookup("orders", "ORDERSDB", "node2"));
        assertArrayEquals(new String[] {"ORDERSDB", "true"}, StandInHost.lastArguments(DEFAULT_LOOKUP));
        assertArrayEquals(new String[] {"dflt", "dflt-pw"}, lookup("Orders", "ORDERSDB", "node1"));
        assertArrayEquals(new String[] {"other", "other-pw"}, lookup("orders", "OTHERDB", "node1"));
        assertEquals(3, StandInHost.calls(RESOURCE_LOOKUP));
        assertEquals(3, StandInHost.calls(DEFAULT_LOOKUP));
    }

    @Test
    void nothingHeldGivesTwoEmptyStrings() {
        assertArrayEquals(new String[] {"", ""}, lookup("orders", "ORDERSDB", "node1"));
        assertArrayEquals(new String[] {"", ""}, lookup("orders", "ORDERSDB", DEFAULT_IDENTITY));
    }

    @Test
    void keysThatRunTogetherDoNotMatch() {
        StandInHost.putResourceCredentials("ab", "c", "d", "alice", "pw");

        assertArrayEquals(new String[] {"", ""}, lookup("a", "bc", "d"));
    }

    @Test
    void aUserThatCannotBeMadeReachesTheCallerAndThePasswordIsNotMade() {
        StandInHost.putResourceCredentials("orders", "ORDERSDB", "node1", "alice", "pw");
        StandInHost.failCreateString(1, true);

        assertThrows(OutOfMemoryError.class, () -> lookup("orders", "ORDERSDB", "node1"));
        assertEquals(1, StandInHost.calls("createString"));
        assertArrayEquals(new String[] {"alice", "pw"}, lookup("orders", "ORDERSDB", "node1"));
    }

    @Test
    void aPasswordThatCannotBeMadeReachesTheCaller() {
        StandInHost.putDefaultCredentials("ORDERSDB", "dflt", "dflt-pw");
        StandInHost.failCreateString(2, true);

        OutOfMemoryError error = assertThrows(OutOfMemoryError.class, () -> lookup(null, "ORDERSDB", null));
        assertTrue(error.getMessage().contains("createString"));
        assertEquals(2, StandInHost.calls("createString"));
    }

    // Every operation, with each kind of C++ exception a host may throw.
    static Stream<Arguments> throwingOperations() {
        return Stream.of("startParameters", RESOURCE_LOOKUP, DEFAULT_LOOKUP)
                .flatMap(operation -> HostTestSupport.THROWN.stream().map(kind -> Arguments.of(operation, kind)));
    }

    @ParameterizedTest
    @MethodSource("throwingOperations")
    void aHostThatThrowsGivesNullWithTheFailureDescribed(String operation, String kind) {
        StandInHost.putResourceCredentials("orders", "ORDERSDB", "node1", "alice", "pw");
        StandInHost.putDefaultCredentials("ORDERSDB", "dflt", "dflt-pw");
        StandInHost.throwFromHost(operation, kind);

        String[][] result = new String[1][];
        String described = errorStreamOf(() -> result[0] = lookup("orders", "ORDERSDB", "node2"));

        assertNull(result[0]);
        assertTrue(described.contains("java.lang.IllegalStateException"), described);
        assertEquals(0, StandInHost.liveStrings());
        // The throw was for one call only; the JVM and the host go on.
        assertArrayEquals(new String[] {"dflt", "dflt-pw"}, lookup("orders", "ORDERSDB", "node2"));
    }

    @Test
    void anUnknownOperationIsRefused() {
        assertThrows(IllegalArgumentException.class, () -> StandInHost.throwFromHost("getPassword", "int"));
        assertThrows(IllegalArgumentException.class, () -> StandInHost.throwFromHost(DEFAULT_LOOKUP, "long"));
        assertThrows(IllegalArgumentException.class, () -> StandInHost.calls(null));
    }
}
