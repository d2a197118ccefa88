# The natives of JDBCParameters, read from bridge/Natives.def (its first comment says how it is written), for what
# CMake makes of them: the export list, the host check's configure variables and manual page, the Java list.
# Gives DRAVEL_NATIVES (their names, in the table's order) and for each NAME:
#   DRAVEL_NATIVE_<NAME>_KEY_WORDS, _SHAPE, _OPTION, _VARIABLE   the line's fields
#   DRAVEL_NATIVE_<NAME>_KEYS        how many keys it takes
#   DRAVEL_NATIVE_<NAME>_ANSWERS, _PASSES  its shape's words (answers, passes in bridge/shapes/<SHAPE>.h)
#   DRAVEL_NATIVE_<NAME>_ENTRY       its JNI entry point's symbol
# dravel_read_natives(TABLE SHAPES) reads a table so, its shapes in the folder SHAPES (the test of what it refuses,
# tests/scripts/CheckTableRejects.cmake, hands it other tables).
include_guard(GLOBAL)

macro(dravel_read_natives table shapes)
  file(STRINGS ${table} native_lines REGEX "^DRAVEL_NATIVE")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})
  set(DRAVEL_NATIVES "")
  foreach(line IN LISTS native_lines)
    set(word "[A-Za-z][A-Za-z0-9_]*")
    set(key "[A-Z][A-Z0-9_]*")
    if(NOT line MATCHES "^DRAVEL_NATIVE\\( *([a-z][A-Za-z0-9]*), *\"(${key}( ${key})*)\", *(${word}), *(${word}), *([A-Z][A-Z0-9_]*)\\)$")
      message(FATAL_ERROR "${table}: not a line DRAVEL_NATIVE(NAME, \"KEY...\", SHAPE, OPTION, VARIABLE): ${line}")
    endif()
    set(name ${CMAKE_MATCH_1})
    if(name IN_LIST DRAVEL_NATIVES)
      message(FATAL_ERROR "${table}: ${name} is named twice")
    endif()
    list(APPEND DRAVEL_NATIVES ${name})
    set(DRAVEL_NATIVE_${name}_KEY_WORDS "${CMAKE_MATCH_2}")
    set(DRAVEL_NATIVE_${name}_SHAPE ${CMAKE_MATCH_4})
    set(DRAVEL_NATIVE_${name}_OPTION ${CMAKE_MATCH_5})
    set(DRAVEL_NATIVE_${name}_VARIABLE ${CMAKE_MATCH_6})
    set(DRAVEL_NATIVE_${name}_ENTRY "Java_com_corvane_broker_jdbcnodes_JDBCParameters_${name}")
    string(REPLACE " " ";" native_keys "${DRAVEL_NATIVE_${name}_KEY_WORDS}")
    list(LENGTH native_keys DRAVEL_NATIVE_${name}_KEYS)
    if(DRAVEL_NATIVE_${name}_KEYS GREATER 9)
      message(FATAL_ERROR "${table}: ${name} takes 1 to 9 keys, not ${DRAVEL_NATIVE_${name}_KEYS}")
    endif()
    set(native_shape ${shapes}/${DRAVEL_NATIVE_${name}_SHAPE}.h)
    if(NOT EXISTS ${native_shape})
      message(FATAL_ERROR "${table}: ${name}'s shape ${DRAVEL_NATIVE_${name}_SHAPE} has no home: no ${native_shape}")
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${native_shape})
    foreach(words ANSWERS PASSES)
      string(TOLOWER ${words} member)
      file(STRINGS ${native_shape} native_words REGEX "static constexpr const char\\* ${member} = \"")
      if(NOT native_words MATCHES "${member} = \"([^\"]+)\"")
        message(FATAL_ERROR "${native_shape}: no line static constexpr const char* ${member} = \"...\";")
      endif()
      set(DRAVEL_NATIVE_${name}_${words} "${CMAKE_MATCH_1}")
    endforeach()
  endforeach()
  if(NOT DRAVEL_NATIVES)
    message(FATAL_ERROR "${table}: no natives")
  endif()
endmacro()

# Beside this module, so that a project of the tests' own (tests/otherhost/suite) reads the same table.
get_filename_component(natives_top ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
set(DRAVEL_NATIVES_TABLE ${natives_top}/bridge/Natives.def)
dravel_read_natives(${DRAVEL_NATIVES_TABLE} ${natives_top}/bridge/shapes)
