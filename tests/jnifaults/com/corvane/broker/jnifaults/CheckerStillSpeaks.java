package com.corvane.broker.jnifaults;

/** Breaks a JNI rule with the agent in place, for a test that expects the JNI checker's warning. */
public final class CheckerStillSpeaks {
    private CheckerStillSpeaks() {}

    public static void main(String[] arguments) {
        if (!JniFaults.installed()) {
            throw new AssertionError("the jni-faults agent is not installed: run with -agentpath");
        }
        JniFaults.breakARule();
        System.out.println("rule broken");
    }
}
