package com.corvane.broker.jdbcnodes;

import static org.junit.jupiter.api.Assertions.assertEquals;

import com.corvane.broker.jnifaults.Native;
import com.corvane.broker.jnifaults.Natives;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.util.Arrays;
import java.util.Set;
import java.util.TreeSet;
import java.util.stream.Collectors;
import org.junit.jupiter.api.Test;

/**
 * JDBCParameters declares exactly the natives of the table (bridge/Natives.def), each public static, taking
 * its number of Strings and returning its shape's type: what the sweep, the host check and the bridge's
 * build take from the table is what Java calls. Read by reflection, without loading the bridge.
 */
class DeclaredNativesTest {
    @Test
    void jdbcParametersDeclaresTheNativesOfTheTable() throws ClassNotFoundException {
        final Class<?> declaring =
                Class.forName("com.corvane.broker.jdbcnodes.JDBCParameters", false, getClass().getClassLoader());
        final Set<String> declared = Arrays.stream(declaring.getDeclaredMethods())
                .filter(method -> Modifier.isNative(method.getModifiers()))
                .map(DeclaredNativesTest::declaration)
                .collect(Collectors.toCollection(TreeSet::new));
        final Set<String> described = Natives.ALL.stream()
                .map(callee -> "public " + callee)
                .collect(Collectors.toCollection(TreeSet::new));
        assertEquals(described, declared);
    }

    private static String declaration(Method method) {
        return Modifier.toString(method.getModifiers()) + " " + method.getReturnType().getSimpleName() + " "
                + method.getName() + "(" + Arrays.stream(method.getParameterTypes())
                        .map(Class::getSimpleName).collect(Collectors.joining(", ")) + ")";
    }
}
