// Each native of Natives.def as JDBCParameters.java declares it, in the JNI header the build makes from it, and
// as the bridge defines it (EntryPoints.cpp): a line that Java does not declare, or declares with other keys or
// another result than the line and its shape say, fails to compile here, naming the entry point.
#include <com_corvane_broker_jdbcnodes_JDBCParameters.h>

#include <type_traits>

#include "Natives.h"
#include "Shapes.h"

namespace {

template <typename Table, typename Result, typename... Keys>
constexpr bool declaredAs(Result(JNICALL* /*entry*/)(JNIEnv*, jclass, Keys...)) {
    return std::is_same_v<Result, typename Table::Shape::Result> && sizeof...(Keys) == Table::native.keys &&
           (std::is_same_v<Keys, jstring> && ...);
}

// NOLINTNEXTLINE(cppcoreguidelines-macro-usage): each line of the table
#define DRAVEL_NATIVE(NAME, ...)                                                                                  \
    static_assert(declaredAs<dravel::natives::NAME>(&Java_com_corvane_broker_jdbcnodes_JDBCParameters_##NAME),   \
                  "JDBCParameters.java declares " #NAME " with other keys or another result than Natives.def and " \
                  "its shape say");
#include "Natives.def"
#undef DRAVEL_NATIVE

}  // namespace
