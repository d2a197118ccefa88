package com.corvane.broker.demo;

import com.corvane.broker.jdbcnodes.JdbcNode;
import com.corvane.broker.standin.StandInHost;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.security.SecureRandom;
import java.sql.Connection;
import java.sql.DriverManager;
import java.sql.PreparedStatement;
import java.sql.ResultSet;
import java.sql.SQLException;
import java.sql.Statement;
import java.util.Base64;
import java.util.Comparator;
import java.util.stream.Stream;

/**
 * A JDBC node at work on an embedded H2 database, with every connection detail and password held
 * by the host (here the stand-in host, seeded as an administrator would configure the broker).
 * Passwords are generated afresh, kept in memory only and never printed.
 */
public final class Demo {
    private static final String DATABASE = "ORDERSDB";
    private static final String OWNER = "ORDERS_OWNER";
    private static final String READER = "ORDERS_READER";
    private static final String MASK = "****";

    public static void main(String[] args) throws Exception {
        // A failure of the main path ends the program with its exception, and so with a non-zero exit.
        Path folder = Files.createTempDirectory("dravel-demo");
        try {
            run(folder);
        } finally {
            deleteTree(folder);
        }
    }

    private static void run(Path folder) throws SQLException {
        String url = "jdbc:h2:file:" + folder.resolve("orders");
        String ownerPassword = newPassword();
        String readerPassword = newPassword();
        createDatabase(url, ownerPassword, readerPassword);
        System.out.println("database " + DATABASE + " at " + url + ", owner " + OWNER + " with password " + MASK);

        // What an administrator configures in the broker: where the database is, and who may use it.
        StandInHost.reset();
        StandInHost.putNamedExternalResourceData(JdbcNode.CONNECTION_SERVICE, DATABASE, JdbcNode.URL_PROPERTY,
                new String[] {url});
        StandInHost.putResourceCredentials("ordersResource", DATABASE, "orderNode", OWNER, ownerPassword);
        StandInHost.putDefaultCredentials(DATABASE, READER, readerPassword);
        StandInHost.putResourceCredentials("staleResource", DATABASE, "orderNode", OWNER, "not-" + ownerPassword);
        System.out.println("host seeded: connection URL, credentials of ordersResource and staleResource,"
                + " default credentials of " + DATABASE + " (passwords " + MASK + ")");

        System.out.println();
        System.out.println("1. node for ordersResource as orderNode: connect, create, insert, query");
        String connectedAs;
        try (Connection connection = new JdbcNode(DATABASE, "ordersResource", "orderNode").connect()) {
            connectedAs = connection.getMetaData().getUserName();
            System.out.println("   connected as " + connectedAs + " (password " + MASK + ")");
            workWith(connection);
        }

        System.out.println();
        System.out.println("2. node with identity default_User@default_Server: the host's default credentials");
        try (Connection connection = new JdbcNode(DATABASE, "ordersResource", "default_User@default_Server").connect();
                Statement statement = connection.createStatement();
                ResultSet count = statement.executeQuery("SELECT COUNT(*) FROM ORDERS")) {
            count.next();
            System.out.println("   connected as " + connection.getMetaData().getUserName() + " (password " + MASK
                    + "), sees " + count.getInt(1) + " orders");
        } catch (SQLException refused) {
            System.out.println("   the default credentials were refused: " + refused.getMessage());
        }

        System.out.println();
        System.out.println("3. node for staleResource, whose password in the host is wrong");
        try (Connection connection = new JdbcNode(DATABASE, "staleResource", "orderNode").connect()) {
            System.out.println("   unexpectedly connected as " + connection.getMetaData().getUserName());
        } catch (SQLException refused) {
            System.out.println("   the database refused the credentials: " + refused.getMessage());
        }

        System.out.println();
        System.out.println("demo finished: connected to " + url + " as " + connectedAs);
    }

    private static void createDatabase(String url, String ownerPassword, String readerPassword) throws SQLException {
        // The first connection creates the database with this user as its administrator. The generated
        // passwords are base64url, so they cannot break out of the quoted SQL literal.
        try (Connection connection = DriverManager.getConnection(url, OWNER, ownerPassword);
                Statement statement = connection.createStatement()) {
            statement.execute("CREATE TABLE ORDERS (ID INT PRIMARY KEY, ITEM VARCHAR(80), QUANTITY INT)");
            statement.execute("CREATE USER " + READER + " PASSWORD '" + readerPassword + "'");
            statement.execute("GRANT SELECT ON ORDERS TO " + READER);
        }
    }

    private static void workWith(Connection connection) throws SQLException {
        String[][] orders = {{"1", "widgets", "12"}, {"2", "gears", "3"}, {"3", "springs", "250"}};
        try (PreparedStatement insert = connection.prepareStatement("INSERT INTO ORDERS VALUES (?, ?, ?)")) {
            for (String[] order : orders) {
                insert.setInt(1, Integer.parseInt(order[0]));
                insert.setString(2, order[1]);
                insert.setInt(3, Integer.parseInt(order[2]));
                insert.executeUpdate();
            }
        }
        System.out.println("   inserted " + orders.length + " rows; SELECT * FROM ORDERS ORDER BY ID:");
        try (Statement statement = connection.createStatement();
                ResultSet rows = statement.executeQuery("SELECT ID, ITEM, QUANTITY FROM ORDERS ORDER BY ID")) {
            while (rows.next()) {
                System.out.printf("   | %2d | %-8s | %4d |%n", rows.getInt(1), rows.getString(2), rows.getInt(3));
            }
        }
    }

    private static String newPassword() {
        byte[] bytes = new byte[18];
        new SecureRandom().nextBytes(bytes);
        return Base64.getUrlEncoder().withoutPadding().encodeToString(bytes);
    }

    private static void deleteTree(Path folder) throws IOException {
        try (Stream<Path> paths = Files.walk(folder)) {
            for (Path path : (Iterable<Path>) paths.sorted(Comparator.reverseOrder())::iterator) {
                Files.delete(path);
            }
        }
    }
}
