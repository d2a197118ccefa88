import com.corvane.broker.jdbcnodes.JDBCParameters;

/**
 * Calls both natives of an installed libDravel, loaded by System.loadLibrary from the JVM's library path, and
 * prints what they answer, a password only by its length:
 * CallNatives RESOURCE_KEY DATABASE IDENTITY KEY1 KEY2 KEY3.
 */
public final class CallNatives {
    public static void main(String[] arguments) {
        String[] credentials = JDBCParameters.getResourceUserAndPassword(arguments[0], arguments[1], arguments[2]);
        System.out.println(credentials == null
                ? "credentials: null"
                : "credentials: user \"" + credentials[0] + "\", a password of " + credentials[1].length() + " units");
        String[] values = JDBCParameters.getNamedExternalResourceData(arguments[3], arguments[4], arguments[5]);
        System.out.println(values == null ? "named: null" : "named: " + values.length + " values");
    }
}
