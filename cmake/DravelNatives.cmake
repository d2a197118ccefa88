# The natives of JDBCParameters, read from bridge/Natives.def (its first comment says how it is written), for what
# CMake makes of them: the export list, the host check's configure variables, the Java list.
# Gives DRAVEL_NATIVES (their names, in the table's order) and for each NAME:
#   DRAVEL_NATIVE_<NAME>_KEY_WORDS, _SHAPE, _OPTION, _VARIABLE   the line's fields
#   DRAVEL_NATIVE_<NAME>_KEYS        how many keys it takes
#   DRAVEL_NATIVE_<NAME>_ENTRY       its JNI entry point's symbol
# and DRAVEL_SHAPES, every shape the lines name, once each.
# dravel_read_natives(TABLE SHAPES) reads a table so, its shapes in the folder SHAPES (the test of what it refuses,
# tests/scripts/CheckTableRejects.cmake, hands it other tables).
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/DravelTables.cmake)

macro(dravel_read_natives table shapes)
  file(STRINGS ${table} native_lines REGEX "^DRAVEL_NATIVE")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})
  set(DRAVEL_NATIVES "")
  set(DRAVEL_SHAPES "")
  foreach(line IN LISTS native_lines)
    set(word "[A-Za-z][A-Za-z0-9_]*")
    set(key "[A-Z][A-Z0-9_]*")
    set(keys "\\( *(${key}( *, *${key})*) *\\)")
    if(NOT line MATCHES "^DRAVEL_NATIVE\\( *([a-z][A-Za-z0-9]*), *${keys}, *(${word}), *(${word}), *([A-Z][A-Z0-9_]*), *${keys}\\)$")
      message(FATAL_ERROR "${table}: not a line DRAVEL_NATIVE(NAME, (KEY, ...), SHAPE, OPTION, VARIABLE, (KEY, ...)): ${line}")
    endif()
    set(name ${CMAKE_MATCH_1})
    if(name IN_LIST DRAVEL_NATIVES)
      message(FATAL_ERROR "${table}: ${name} is named twice")
    endif()
    list(APPEND DRAVEL_NATIVES ${name})
    set(native_key_list "${CMAKE_MATCH_2}")
    set(native_converts "${CMAKE_MATCH_7}")
    set(DRAVEL_NATIVE_${name}_SHAPE ${CMAKE_MATCH_4})
    set(DRAVEL_NATIVE_${name}_OPTION ${CMAKE_MATCH_5})
    set(DRAVEL_NATIVE_${name}_VARIABLE ${CMAKE_MATCH_6})
    string(REGEX REPLACE " *, *" " " DRAVEL_NATIVE_${name}_KEY_WORDS "${native_key_list}")
    string(REGEX REPLACE " *, *" ";" native_sorted_keys "${native_key_list}")
    string(REGEX REPLACE " *, *" ";" native_sorted_converts "${native_converts}")
    list(SORT native_sorted_keys)
    list(SORT native_sorted_converts)
    if(NOT native_sorted_keys STREQUAL native_sorted_converts)
      message(FATAL_ERROR "${table}: ${name} converts (${native_converts}), not its keys (${native_key_list}) in some order")
    endif()
    set(DRAVEL_NATIVE_${name}_ENTRY "Java_com_corvane_broker_jdbcnodes_JDBCParameters_${name}")
    string(REPLACE " " ";" native_keys "${DRAVEL_NATIVE_${name}_KEY_WORDS}")
    list(LENGTH native_keys DRAVEL_NATIVE_${name}_KEYS)
    # As many as the preprocessor's reading of a line's words goes to (bridge/WordLists.h).
    if(DRAVEL_NATIVE_${name}_KEYS GREATER 9)
      message(FATAL_ERROR "${table}: ${name} takes 1 to 9 keys, not ${DRAVEL_NATIVE_${name}_KEYS}")
    endif()
    list(APPEND DRAVEL_SHAPES ${DRAVEL_NATIVE_${name}_SHAPE})
    list(REMOVE_DUPLICATES DRAVEL_SHAPES)
    set(native_shape ${shapes}/${DRAVEL_NATIVE_${name}_SHAPE}.h)
    set(native_check ${natives_top}/hostcheck/shapes/${DRAVEL_NATIVE_${name}_SHAPE}Check.h)
    foreach(home IN ITEMS ${native_shape} ${native_check})
      if(NOT EXISTS ${home})
        message(FATAL_ERROR "${table}: ${name}'s shape ${DRAVEL_NATIVE_${name}_SHAPE} has no home: no ${home}")
      endif()
    endforeach()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${native_shape} ${native_check})
  endforeach()
  if(NOT DRAVEL_NATIVES)
    message(FATAL_ERROR "${table}: no natives")
  endif()
endmacro()

# Writes FILE, a header that includes, for each shape the table names, FOLDER/<SHAPE><SUFFIX>.h: each program's
# list of its shapes' files, made from the table rather than kept beside it.
function(dravel_shape_includes file folder suffix what)
  set(includes "")
  foreach(shape IN LISTS DRAVEL_SHAPES)
    string(APPEND includes "#include \"${folder}/${shape}${suffix}.h\"\n")
  endforeach()
  file(CONFIGURE OUTPUT ${file} CONTENT "#pragma once\n\n// ${what}: one file a shape, for each shape that a line of bridge/Natives.def names (made from it when\n// the build is configured).\n${includes}")
endfunction()

# Beside this module, so that a project of the tests' own (tests/otherhost/suite) reads the same table.
get_filename_component(natives_top ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
set(DRAVEL_NATIVES_TABLE ${natives_top}/bridge/Natives.def)
dravel_read_natives(${DRAVEL_NATIVES_TABLE} ${natives_top}/bridge/shapes)
