# The natives of JDBCParameters, read from bridge/natives.tsv (its first comment says how it is written).
# Gives DRAVEL_NATIVES (their names, in the table's order) and for each NAME:
#   DRAVEL_NATIVE_<NAME>_KEYS, _SHAPE, _OPTION, _VARIABLE, _SOURCE   the table's fields
#   DRAVEL_NATIVE_<NAME>_RESULT      its Java result type: String[] or String
#   DRAVEL_NATIVE_<NAME>_SIGNATURE   its JNI method signature
#   DRAVEL_NATIVE_<NAME>_ENTRY       its JNI entry point's symbol
# and DRAVEL_NATIVES_INCLUDE_DIR, the folder of DravelNatives.h: the same for C++ (its own comments say what).
include_guard(GLOBAL)
get_filename_component(natives_top ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
# Beside this module, so that a project of the tests' own (tests/otherhost/suite) reads the same table.
set(DRAVEL_NATIVES_TABLE ${natives_top}/bridge/natives.tsv)
include(${CMAKE_CURRENT_LIST_DIR}/DravelTables.cmake)
dravel_table_rows(native_lines ${DRAVEL_NATIVES_TABLE} 6)
set(DRAVEL_NATIVES "")
foreach(line IN LISTS native_lines)
  string(REPLACE "\t" ";" fields "${line}")
  list(GET fields 0 name)
  if(NOT name MATCHES "^[a-z][A-Za-z0-9]*$" OR name IN_LIST DRAVEL_NATIVES)
    message(FATAL_ERROR "${DRAVEL_NATIVES_TABLE}: ${name} is not a Java method name, or named twice")
  endif()
  list(APPEND DRAVEL_NATIVES ${name})
  set(index 1)
  foreach(field KEYS SHAPE OPTION VARIABLE SOURCE)
    list(GET fields ${index} DRAVEL_NATIVE_${name}_${field})
    math(EXPR index "${index} + 1")
  endforeach()
  set(keys ${DRAVEL_NATIVE_${name}_KEYS})
  if(NOT keys MATCHES "^[1-9]$")
    message(FATAL_ERROR "${DRAVEL_NATIVES_TABLE}: ${name} takes 1 to 9 keys, not ${keys}")
  endif()
  set(shape ${DRAVEL_NATIVE_${name}_SHAPE})
  if(shape STREQUAL "credentials" OR shape STREQUAL "list")
    set(DRAVEL_NATIVE_${name}_RESULT "String[]")
    set(returned "[Ljava/lang/String;")
  elseif(shape STREQUAL "string")
    set(DRAVEL_NATIVE_${name}_RESULT "String")
    set(returned "Ljava/lang/String;")
  else()
    message(FATAL_ERROR "${DRAVEL_NATIVES_TABLE}: ${name}'s shape is credentials, list or string, not ${shape}")
  endif()
  string(REPEAT "Ljava/lang/String;" ${keys} arguments)
  set(DRAVEL_NATIVE_${name}_SIGNATURE "(${arguments})${returned}")
  set(DRAVEL_NATIVE_${name}_ENTRY "Java_com_corvane_broker_jdbcnodes_JDBCParameters_${name}")
endforeach()
unset(native_lines)

# DravelNatives.h: each native as a constant dravel::natives::NAME, all of them in kAll, and DRAVEL_EACH_NATIVE(X),
# which is X(NAME) for each, for code made once for every native (entry points, host lookups, probes).
set(natives_constants "")
set(natives_names "")
set(natives_each "")
set(natives_most_keys 0)
foreach(name IN LISTS DRAVEL_NATIVES)
  string(APPEND natives_constants "inline constexpr Native ${name}{\"${name}\", \"${DRAVEL_NATIVE_${name}_SIGNATURE}\", "
    "${DRAVEL_NATIVE_${name}_KEYS}, Shape::${DRAVEL_NATIVE_${name}_SHAPE}, \"${DRAVEL_NATIVE_${name}_OPTION}\"};\n")
  list(APPEND natives_names ${name})
  string(APPEND natives_each " X(${name})")
  if(DRAVEL_NATIVE_${name}_KEYS GREATER natives_most_keys)
    set(natives_most_keys ${DRAVEL_NATIVE_${name}_KEYS})
  endif()
endforeach()
list(LENGTH DRAVEL_NATIVES natives_count)
list(JOIN natives_names ", " natives_names)
set(DRAVEL_NATIVES_INCLUDE_DIR ${PROJECT_BINARY_DIR}/natives)
file(CONFIGURE OUTPUT ${DRAVEL_NATIVES_INCLUDE_DIR}/DravelNatives.h CONTENT "#pragma once
// The natives of JDBCParameters, made from bridge/natives.tsv when the build is configured.
#include <array>
#include <cstddef>

#include \"NativeShape.h\"

namespace dravel::natives {

struct Native {
    const char* name;       // the static native method's name
    const char* signature;  // its JNI method signature
    std::size_t keys;       // how many String arguments it takes
    Shape shape;            // what it answers
    const char* option;     // the host check's option that gives it keys: --option KEY...
};

${natives_constants}
inline constexpr std::array<Native, ${natives_count}> kAll = {${natives_names}};

// The most keys any native takes.
inline constexpr std::size_t kMostKeys = ${natives_most_keys};

}  // namespace dravel::natives

// X(NAME) for each native, in the table's order.
// NOLINTNEXTLINE(cppcoreguidelines-macro-usage): only a macro hands each name to code as a name
#define DRAVEL_EACH_NATIVE(X)${natives_each}
")
unset(natives_constants)
unset(natives_names)
unset(natives_each)
