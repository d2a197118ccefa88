package com.corvane.broker.jdbcnodes;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.corvane.broker.standin.StandInHost;
import java.nio.file.Path;
import java.sql.Connection;
import java.sql.DriverManager;
import java.sql.ResultSet;
import java.sql.SQLException;
import java.sql.Statement;
import java.util.UUID;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/** The node on an embedded H2 database, with the URL and the credentials held by the host only. */
class JdbcNodeTest extends HostTestSupport {
    @TempDir Path folder;
    private String url;
    private final String password = UUID.randomUUID().toString();

    @BeforeEach
    void createDatabase() throws SQLException {
        url = "jdbc:h2:file:" + folder.resolve("db");
        try (Connection owner = DriverManager.getConnection(url, "OWNER", password)) {
            owner.createStatement().execute("CREATE TABLE T (V INT)");
        }
        StandInHost.putNamedExternalResourceData(
                JdbcNode.CONNECTION_SERVICE, "DB", JdbcNode.URL_PROPERTY, new String[] {url});
    }

    @Test
    void connectsWithTheHostsCredentialsAndRunsSql() throws SQLException {
        StandInHost.putResourceCredentials("res", "DB", "node", "OWNER", password);

        try (Connection connection = new JdbcNode("DB", "res", "node").connect();
                Statement statement = connection.createStatement()) {
            statement.execute("INSERT INTO T VALUES (41), (1)");
            ResultSet sum = statement.executeQuery("SELECT SUM(V) FROM T");
            assertTrue(sum.next());
            assertEquals(42, sum.getInt(1));
            assertEquals("OWNER", connection.getMetaData().getUserName());
        }
    }

    @Test
    void aWrongPasswordGivesTheDatabasesOwnErrorWithoutThePassword() {
        String wrong = "wrong-" + password;
        StandInHost.putResourceCredentials("res", "DB", "node", "OWNER", wrong);

        SQLException refused = assertThrows(SQLException.class, () -> new JdbcNode("DB", "res", "node").connect());
        assertEquals("28000", refused.getSQLState());
        assertFalse(refused.getMessage().contains(wrong));
    }

    @Test
    void noUrlHeldIsAClearError() {
        SQLException missing = assertThrows(SQLException.class, () -> new JdbcNode("OTHER", "res", "node").connect());
        assertTrue(missing.getMessage().contains("no connection URL"), missing.getMessage());
    }
}
