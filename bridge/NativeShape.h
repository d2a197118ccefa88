#pragma once

namespace dravel {

// What a native of JDBCParameters answers (bridge/natives.tsv's SHAPE).
enum class Shape {
    credentials,  // String[] {user, password}
    list,         // String[], the host's values in order
    string,       // String
};

}  // namespace dravel
