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

/** What the host holds, as OtherHostTest expects it: data.tsv, installed beside the tests, read as it stands. */
final class OtherHostData {
    /** The rows of each kind of line of data.tsv, each its fields (a numbered line is a row of "named"). */
    private static final Map<String, List<String[]>> ROWS = read(Path.of(System.getProperty("dravel.host.tests"), "data.tsv"));

    private OtherHostData() {}

    /** The rows of a kind: each its keys, then what the host answers for them; none for a kind it lacks. */
    static List<String[]> rows(String kind) {
        return ROWS.getOrDefault(kind, List.of());
    }

    private static Map<String, List<String[]>> read(Path file) {
        Map<String, List<String[]>> rows = new HashMap<>();
        try {
            for (String line : Files.readAllLines(file, StandardCharsets.UTF_8)) {
                if (line.isEmpty() || line.startsWith("#")) {
                    continue;
                }
                String[] fields = line.split("\t", -1);
                String kind = fields[0];
                String[] row = Arrays.copyOfRange(fields, 1, fields.length);
                if (kind.equals("numbered")) {
                    kind = "named";
                    row = numbered(row);
                }
                rows.computeIfAbsent(kind, ignored -> new ArrayList<>()).add(row);
            }
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        }
        return rows;
    }

    /** KEY1 KEY2 KEY3 PREFIX COUNT as the keys and COUNT values: PREFIX0, PREFIX1 and so on. */
    private static String[] numbered(String[] fields) {
        int count = Integer.parseInt(fields[4]);
        String[] row = Arrays.copyOf(fields, 3 + count);
        for (int index = 0; index < count; ++index) {
            row[3 + index] = fields[3] + index;
        }
        return row;
    }
}
