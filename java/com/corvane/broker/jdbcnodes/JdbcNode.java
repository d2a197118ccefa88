package com.corvane.broker.jdbcnodes;

import java.sql.Connection;
import java.sql.DriverManager;
import java.sql.SQLException;
import java.util.Properties;

/**
 * A JDBC node: it holds no connection data and no password of its own, but asks the host, through
 * {@link JDBCParameters}, for the database's JDBC URL and for the credentials of its resource.
 *
 * <p>The URL is the first value that the host's configurable services hold under the keys
 * ({@value #CONNECTION_SERVICE}, database name, {@value #URL_PROPERTY}).
 */
public final class JdbcNode {
    public static final String CONNECTION_SERVICE = "JDBCProviders";
    public static final String URL_PROPERTY = "connectionUrl";

    private final String databaseName;
    private final String resourceKey;
    private final String identity;

    public JdbcNode(String databaseName, String resourceKey, String identity) {
        this.databaseName = databaseName;
        this.resourceKey = resourceKey;
        this.identity = identity;
    }

    /** The JDBC URL that the host holds for the node's database. */
    public String url() throws SQLException {
        String[] data = JDBCParameters.getNamedExternalResourceData(CONNECTION_SERVICE, databaseName, URL_PROPERTY);
        if (data == null || data.length == 0 || data[0] == null || data[0].isEmpty()) {
            throw new SQLException("the host holds no connection URL for database " + databaseName);
        }
        return data[0];
    }

    /** Opens a connection to the node's database as the user that the host names for its resource. */
    public Connection connect() throws SQLException {
        String url = url();
        String[] credentials = JDBCParameters.getResourceUserAndPassword(resourceKey, databaseName, identity);
        if (credentials == null) {
            throw new SQLException("the host could not supply credentials for database " + databaseName);
        }
        Properties properties = new Properties();
        properties.setProperty("user", credentials[0]);
        properties.setProperty("password", credentials[1]);
        return DriverManager.getConnection(url, properties);
    }
}
