# Checks that JDBCParameters declares exactly the natives of bridge/natives.tsv, each with the table's JNI
# signature, as javac's header for the class gives them (found in one of HEADER_DIRS); EXPECTED is the
# table's, a line "NAME SIGNATURE" each. A native declared in Java but not in the table would be left out of every check made
# from the table; one of the table that Java lacks would be an entry point that nothing calls.
cmake_minimum_required(VERSION 3.25)
set(header_name com_corvane_broker_jdbcnodes_JDBCParameters.h)
foreach(dir IN LISTS HEADER_DIRS)
  if(EXISTS ${dir}/${header_name})
    set(HEADER ${dir}/${header_name})
  endif()
endforeach()
if(NOT HEADER)
  message(FATAL_ERROR "no ${header_name} in ${HEADER_DIRS}")
endif()
# Signatures hold ';', CMake's list separator, and '[', after which a list keeps its ';': compared with ','
# and '<' in their places.
file(READ ${HEADER} header)
string(REPLACE ";" "," header "${header}")
string(REPLACE "[" "<" header "${header}")
string(REGEX MATCHALL "Method: +[A-Za-z0-9_]+\n \\* Signature: +[^\n]+" declared "${header}")
list(TRANSFORM declared REPLACE "Method: +([A-Za-z0-9_]+)\n \\* Signature: +([^\n]+)" "\\1 \\2")
file(READ ${EXPECTED} expected)
string(REPLACE ";" "," expected "${expected}")
string(REPLACE "[" "<" expected "${expected}")
string(REPLACE "\n" ";" expected "${expected}")
list(REMOVE_ITEM expected "")
list(SORT declared)
list(SORT expected)
if(NOT declared STREQUAL expected)
  list(JOIN declared "\n  " declared)
  list(JOIN expected "\n  " expected)
  message(FATAL_ERROR "JDBCParameters declares these natives (name, signature):\n  ${declared}\n"
    "bridge/natives.tsv has these:\n  ${expected}")
endif()
message(STATUS "JDBCParameters declares exactly the natives of bridge/natives.tsv")
