# Reads data.tsv (its first comment says how it is written), the one place the second host's data is read
# from and the one reader of its format, and gives what each consumer takes of it. Each line is a row of its
# kind; a numbered line is a row of named, its values made of the prefix and count here and nowhere else.
#   OTHERHOST_ROWS_TEXT                every row, a line each: its kind then its fields, separated by tabs, a
#                                      numbered line written out as the named row it stands for; no comments.
#                                      The host's src/Data.cpp and the JVM tests' OtherHostData.java read it so,
#                                      splitting at tabs and expanding nothing
#   OTHERHOST_KINDS                    the kinds, in the order they first appear
#   OTHERHOST_KEYS_<KIND>              every row's keys, in order, where the kind's number of keys is known: a
#                                      native's kind (its host-check option) takes as many as the native, where
#                                      cmake/DravelNatives.cmake was included first
#   OTHERHOST_FIRST_<KIND>             the first row of the kind, as a list
#   OTHERHOST_LONGEST, OTHERHOST_LONGEST_VALUES  the keys of the named line with the most values (a list
#                                      written out), and their number, where the named kind's keys are known
#   OTHERHOST_PASSWORDS                every password the host holds
# The fields a row of a kind has, where the kind has a fixed number, and how many of them are its keys:
set(fields_of_resource 5)
set(fields_of_default 3)
set(keys_of_default 1)
foreach(native IN LISTS DRAVEL_NATIVES)
  set(keys_of_${DRAVEL_NATIVE_${native}_OPTION} ${DRAVEL_NATIVE_${native}_KEYS})
endforeach()
# A numbered line: a named row's keys, then the prefix and the count.
if(DEFINED keys_of_named)
  set(keys_of_numbered ${keys_of_named})
  math(EXPR fields_of_numbered "${keys_of_named} + 2")
endif()
# The fields that hold a password, by kind (counted from 0).
set(password_of_resource 4)
set(password_of_default 2)

# Another file only for the test of what it rejects (tests/scripts/CheckTableRejects.cmake).
if(NOT OTHERHOST_DATA_FILE)
  set(OTHERHOST_DATA_FILE ${CMAKE_CURRENT_LIST_DIR}/data.tsv)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/DravelTables.cmake)
dravel_table_rows(lines ${OTHERHOST_DATA_FILE})
file(READ ${OTHERHOST_DATA_FILE} text)
string(REGEX REPLACE "(^|\n)#[^\n]*" "" data "${text}")
if(data MATCHES "[\";\\\\]")
  message(FATAL_ERROR "${OTHERHOST_DATA_FILE}: a field holds a '\"', a '\\' or a ';'")
endif()

set(OTHERHOST_ROWS_TEXT "")
set(OTHERHOST_KINDS "")
set(OTHERHOST_PASSWORDS "")
set(OTHERHOST_LONGEST "")
set(OTHERHOST_LONGEST_VALUES -1)
foreach(line IN LISTS lines)
  string(REPLACE "\t" ";" fields "${line}")
  list(POP_FRONT fields kind)
  list(LENGTH fields count)
  set(keys ${keys_of_${kind}})
  if(NOT kind MATCHES "^[a-z]+$" OR (DEFINED fields_of_${kind} AND NOT count EQUAL fields_of_${kind})
      OR (keys AND count LESS keys))
    message(FATAL_ERROR "${OTHERHOST_DATA_FILE}: not a line of the data: ${line}")
  endif()
  if(kind STREQUAL "numbered")
    set(row named)
    if(count LESS 2)
      message(FATAL_ERROR "${OTHERHOST_DATA_FILE}: not a line of the data: ${line}")
    endif()
    list(POP_BACK fields length)
    list(POP_BACK fields prefix)
    if(NOT length MATCHES "^[0-9]+$")
      message(FATAL_ERROR "${OTHERHOST_DATA_FILE}: not a count of values: ${line}")
    endif()
    string(REPLACE ";" "\t" written "${fields}")
    set(written "named\t${written}")
    if(length GREATER 0)
      math(EXPR last "${length} - 1")
      foreach(index RANGE ${last})
        list(APPEND fields "${prefix}${index}")
        string(APPEND written "\t${prefix}${index}")
      endforeach()
    endif()
    list(LENGTH fields count)
  else()
    set(row ${kind})
    set(written "${line}")
  endif()
  string(APPEND OTHERHOST_ROWS_TEXT "${written}\n")
  if(NOT row IN_LIST OTHERHOST_KINDS)
    list(APPEND OTHERHOST_KINDS ${row})
    set(OTHERHOST_KEYS_${row} "")
    set(OTHERHOST_FIRST_${row} "${fields}")
  endif()
  if(keys_of_${kind})
    list(SUBLIST fields 0 ${keys_of_${kind}} keys)
    list(APPEND OTHERHOST_KEYS_${row} "${keys}")
  endif()
  if(DEFINED password_of_${kind})
    list(GET fields ${password_of_${kind}} password)
    list(APPEND OTHERHOST_PASSWORDS "${password}")
  endif()
  if(kind STREQUAL "named" AND DEFINED keys_of_named)
    math(EXPR values "${count} - ${keys_of_named}")
    if(values GREATER OTHERHOST_LONGEST_VALUES)
      list(SUBLIST fields 0 ${keys_of_named} OTHERHOST_LONGEST)
      set(OTHERHOST_LONGEST_VALUES ${values})
    endif()
  endif()
endforeach()
# Every native's kind has rows, which the suite asks the host check and the any-host sweep for.
foreach(native IN LISTS DRAVEL_NATIVES)
  if(NOT DRAVEL_NATIVE_${native}_OPTION IN_LIST OTHERHOST_KINDS)
    message(FATAL_ERROR "${OTHERHOST_DATA_FILE}: no line of the kind ${DRAVEL_NATIVE_${native}_OPTION}, which ${native} "
      "is asked for (its host-check option)")
  endif()
endforeach()
