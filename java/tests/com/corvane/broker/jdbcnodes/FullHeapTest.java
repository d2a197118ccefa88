package com.corvane.broker.jdbcnodes;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.corvane.broker.standin.StandInHost;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import org.junit.jupiter.api.Tag;
import org.junit.jupiter.api.Test;

/**
 * A long list asked for while the heap is full. Runs alone, in a JVM with a small heap
 * (-Xmx64m -XX:+UseSerialGC), so that memory runs out for real.
 */
@Tag("full-heap")
class FullHeapTest extends HostTestSupport {
    private static final int VALUES = 6000;

    /** Fills the heap with chunks until nothing more fits. */
    private static void fill(List<byte[]> hog) {
        try {
            while (true) {
                hog.add(new byte[64 * 1024]);
            }
        } catch (OutOfMemoryError full) {
            // as intended
        }
    }

    @Test
    void theWalkStopsAtTheFirstElementThatMemoryCannotHold() {
        String[] values = new String[VALUES];
        Arrays.fill(values, "x");
        StandInHost.putNamedExternalResourceData("svc", "db", "many", values);

        String[] result;
        List<byte[]> hog = new ArrayList<>();
        try {
            fill(hog);
            hog.remove(hog.size() - 1); // room for the array and some of its elements, not all
            result = JDBCParameters.getNamedExternalResourceData("svc", "db", "many");
        } finally {
            hog.clear();
        }

        assertEquals(VALUES, result.length);
        int made = 0;
        while (made < VALUES && result[made] != null) {
            made++;
        }
        assertTrue(made < VALUES, "memory never ran out: the test made no case");
        for (int index = made; index < VALUES; index++) {
            assertNull(result[index], "slot " + index + " after the first that could not be made");
        }
        // Every element before the first failure, that one, and no more: each further attempt would
        // have cost a full collection.
        assertEquals(made + 1, StandInHost.calls("createString"));
    }
}
