package com.corvane.broker.otherhost;

import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * What the host holds, as OtherHostTest expects it: data.tsv's rows as the host's Data.cmake writes them out
 * (a line a row: its kind, then its fields, separated by tabs), installed beside the tests.
 */
final class OtherHostData {
    /** The rows of each kind of line of data.tsv, each its fields (a numbered line is a row of "named"). */
    private static final Map<String, List<String[]>> ROWS =
            read(Path.of(System.getProperty("dravel.host.tests"), "data-rows.tsv"));

    private OtherHostData() {}

    /** The rows of a kind: each its keys, then what the host answers for them; none for a kind it lacks. */
    static List<String[]> rows(String kind) {
        return ROWS.getOrDefault(kind, List.of());
    }

    private static Map<String, List<String[]>> read(Path file) {
        Map<String, List<String[]>> rows = new HashMap<>();
        try {
            for (String line : Files.readAllLines(file, StandardCharsets.UTF_8)) {
                if (line.isEmpty()) {
                    continue;
                }
                String[] fields = line.split("\t", -1);
                rows.computeIfAbsent(fields[0], ignored -> new ArrayList<>())
                        .add(Arrays.copyOfRange(fields, 1, fields.length));
            }
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        }
        return rows;
    }
}
