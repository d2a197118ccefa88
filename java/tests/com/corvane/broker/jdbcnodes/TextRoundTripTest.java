package com.corvane.broker.jdbcnodes;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;

import com.corvane.broker.standin.StandInHost;
import java.util.Random;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/** Text passes unit for unit: as keys from Java to the host, and as credentials back. */
class TextRoundTripTest extends HostTestSupport {
    static Stream<Arguments> texts() {
        return Stream.of(
                Arguments.of("supplementary characters", "\uD83D\uDD11 clé \uD801\uDC37"),
                Arguments.of("unpaired high surrogate", "a\uD800b"),
                Arguments.of("unpaired low surrogate", "\uDC00"),
                Arguments.of("surrogates in reverse order", "\uDC00\uD800"),
                Arguments.of("U+0000 inside", "a\0b\0"),
                Arguments.of("U+FFFF and U+FFFE", "\uFFFF\uFFFE"),
                Arguments.of("a million units", "\uD83D\uDD11xyz".repeat(250_000)));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("texts")
    void passesUnitForUnit(String what, String text) {
        assertRoundTrip(text);
    }

    @Test
    void passesRandomUnits() {
        Random random = new Random(20261222L);
        for (int round = 0; round < 300; round++) {
            char[] units = new char[random.nextInt(40)];
            for (int index = 0; index < units.length; index++) {
                units[index] = (char) random.nextInt(0x10000);
            }
            assertRoundTrip(new String(units));
            StandInHost.reset();
        }
    }

    private static void assertRoundTrip(String text) {
        StandInHost.putResourceCredentials(text, text + "db", text + "id", text + "u", "p" + text);
        StandInHost.putNamedExternalResourceData(text, text, text, new String[] {text, "", text});

        String[] credentials = JDBCParameters.getResourceUserAndPassword(text, text + "db", text + "id");
        assertEquals(text + "u", credentials[0]);
        assertEquals("p" + text, credentials[1]);
        assertArrayEquals(
                new String[] {text, "", text}, JDBCParameters.getNamedExternalResourceData(text, text, text));
    }
}
