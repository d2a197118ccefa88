package com.corvane.broker.jnifaults;

import com.corvane.broker.jdbcnodes.JDBCParameters;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.util.Arrays;
import java.util.Collections;

/**
 * One native of JDBCParameters, as the table of natives describes it (Natives.ALL lists them): its name, how
 * many String keys it takes, the shape of its answer and the word of its option on the sweep's command line.
 * call invokes it.
 */
public final class Native {
    private final String name;
    private final int keys;
    private final Shape shape;
    private final String option;
    private volatile Method method;  // looked up on the first call, which loads the bridge

    Native(String name, int keys, Shape shape, String option) {
        this.name = name;
        this.keys = keys;
        this.shape = shape;
        this.option = option;
    }

    public String name() {
        return name;
    }

    public int keys() {
        return keys;
    }

    public Shape shape() {
        return shape;
    }

    public String option() {
        return option;
    }

    /** Calls JDBCParameters.NAME with the keys; what the native throws is thrown as it is. */
    public Object call(String... arguments) {
        if (arguments.length != keys) {
            throw new IllegalArgumentException(name + " takes " + keys + " keys, not " + arguments.length);
        }
        try {
            return method().invoke(null, (Object[]) arguments);
        } catch (InvocationTargetException thrown) {
            final Throwable cause = thrown.getCause();
            if (cause instanceof RuntimeException unchecked) {
                throw unchecked;
            }
            if (cause instanceof Error error) {
                throw error;
            }
            throw new IllegalStateException(name + " threw a checked exception", cause);
        } catch (IllegalAccessException refused) {
            throw new IllegalStateException(name + " is not public", refused);
        }
    }

    private Method method() {
        Method found = method;
        if (found == null) {
            final Class<?>[] parameters = new Class<?>[keys];
            Arrays.fill(parameters, String.class);
            try {
                found = JDBCParameters.class.getMethod(name, parameters);
            } catch (NoSuchMethodException missing) {
                throw new IllegalStateException("JDBCParameters declares no public " + this, missing);
            }
            method = found;
        }
        return found;
    }

    /** The Java declaration the table asks for. */
    @Override
    public String toString() {
        return "static native " + shape.result().getSimpleName() + " " + name + "("
                + String.join(", ", Collections.nCopies(keys, "String")) + ")";
    }
}
