package com.corvane.broker.jdbcnodes;

/**
 * The broker's JDBC nodes reach the host process's connection data and credentials through these
 * natives, implemented by libDravel.so.
 */
public class JDBCParameters {
    static {
        System.loadLibrary("Dravel");
    }

    /**
     * The user name (element 0) and password (element 1) that the host holds for a database resource,
     * or the host's default credentials for the database when the identity is empty, is
     * "default_User@default_Server", or names no resource. Null only when the result can't be made.
     */
    public static native String[] getResourceUserAndPassword(String resourceKey, String databaseName, String identity);

    /**
     * The strings that the host's configurable services hold under three keys, in order; an empty
     * array when found with none, null when nothing is found.
     */
    public static native String[] getNamedExternalResourceData(String key1, String key2, String key3);
}
