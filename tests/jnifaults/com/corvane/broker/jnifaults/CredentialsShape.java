package com.corvane.broker.jnifaults;

import java.util.List;

/**
 * String[] {user, password}: a failure gives null, but an element's that can't be made reaches the caller with
 * its exception, neither element left out unseen.
 */
public final class CredentialsShape implements Shape {
    @Override
    public Class<?> result() {
        return String[].class;
    }

    @Override
    public boolean reachesCaller(List<String> failed) {
        return failed.contains("NewString");
    }

    @Override
    public String wrongAnswer(List<String> failed, Object whole, Object part) {
        return "a result came back for a failed call";
    }
}
