package com.corvane.broker.jnifaults;

import java.util.List;

/**
 * What a native answers, as the sweep holds the bridge to it: one class a shape, named as the shape of
 * bridge/shapes/ with "Shape" after it (the build's Natives list names them so).
 */
public interface Shape {
    /** The Java type the native returns. */
    Class<?> result();

    /** Whether a call in which these JNI functions failed may leave the caller the injected exception. */
    boolean reachesCaller(List<String> failed);

    /**
     * Why a failed call's answer, not null, is not what the shape promises for these failed functions, given
     * the whole answer of a call that did not fail; null when it is.
     */
    String wrongAnswer(List<String> failed, Object whole, Object part);
}
