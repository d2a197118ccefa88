package com.corvane.broker.jnifaults;

import java.util.Arrays;
import java.util.List;
import java.util.Objects;

/**
 * String[], the host's values in order: a failure gives null, or the slots from a failed element on null
 * (running out of memory ends the walk), or the whole answer when no local frame could be pushed; nothing
 * reaches the caller.
 */
public final class ListShape implements Shape {
    @Override
    public Class<?> result() {
        return String[].class;
    }

    @Override
    public boolean reachesCaller(List<String> failed) {
        return false;
    }

    @Override
    public String wrongAnswer(List<String> failed, Object wholeAnswer, Object partAnswer) {
        if (!(wholeAnswer instanceof String[] whole) || !(partAnswer instanceof String[] part)) {
            return "a result came back for a failed call";
        }
        if (part.length != whole.length) {
            return "an array came back for a failed call";
        }
        if (Arrays.equals(part, whole)) {
            // Without a frame each element's reference is deleted once stored: the answer is whole.
            return failed.contains("PushLocalFrame") ? null : "the whole answer came back for a failed call";
        }
        if (!failed.contains("NewString")) {
            return "an array came back for a failed call";
        }
        int first = 0;
        while (first < whole.length && Objects.equals(part[first], whole[first])) {
            first++;
        }
        for (int slot = first; slot < part.length; slot++) {
            if (part[slot] != null) {
                return "slot " + slot + " is not null after the failed element " + first;
            }
        }
        return null;
    }
}
