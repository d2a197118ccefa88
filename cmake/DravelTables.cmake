# The project's tables: text files of one row a line, their fields separated by one tab, a line that starts with
# '#' a comment. dravel_table_rows(RESULT TABLE [COLUMNS]): the rows of TABLE, each of COLUMNS fields when that is
# given (configure stops, naming the row, at one that is not), and TABLE a dependency of configure. A row is a
# string: string(REPLACE "\t" ";" fields "${row}") gives its fields. No field may hold a ';'.
include_guard(GLOBAL)
function(dravel_table_rows result table)
  file(STRINGS ${table} rows ENCODING UTF-8 REGEX "^[^#]")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})
  if(ARGC GREATER 2)
    foreach(row IN LISTS rows)
      string(REPLACE "\t" ";" fields "${row}")
      list(LENGTH fields count)
      if(NOT count EQUAL ARGV2)
        message(FATAL_ERROR "${table}: a row has ${ARGV2} fields separated by tabs, not ${count}: ${row}")
      endif()
    endforeach()
  endif()
  set(${result} "${rows}" PARENT_SCOPE)
endfunction()

# dravel_table_words(VARIABLE): the field in VARIABLE as the list of its words, quoted as a shell quotes them;
# a field of "-" holds none.
function(dravel_table_words variable)
  set(words "${${variable}}")
  if(words STREQUAL "-")
    set(words "")
  endif()
  separate_arguments(words UNIX_COMMAND "${words}")
  set(${variable} "${words}" PARENT_SCOPE)
endfunction()
