import com.corvane.broker.jdbcnodes.JDBCParameters;

/** Loads libDravel.so through its Java class and says how that went: "loaded", or the linkage error. */
public final class LoadDravel {
    public static void main(String[] arguments) {
        try {
            JDBCParameters.getNamedExternalResourceData("a", "b", "c");
            System.out.println("loaded");
        } catch (UnsatisfiedLinkError error) {
            System.out.println("UnsatisfiedLinkError: " + error.getMessage());
        }
    }
}
