# The host check run as an operator runs it, one ctest test per line of a table (tests/hostcheck/cases.tsv
# says its fields), each judged by tests/hostcheck/judge.sh: exit status, the line expected, and a report that
# nothing checked could forge, flood with escapes or leak a secret into, with no file left behind.
# dravel_host_check_cases(TABLE LABEL [VARIABLE=VALUE...]): the cases of TABLE, labelled LABEL, run with those
# variables set (DRAVEL_SECRETS: words that must never show).
include(DravelTables)
function(dravel_host_check_cases table label)
  dravel_table_rows(lines ${table} 5)
  foreach(line IN LISTS lines)
    string(CONFIGURE "${line}" line @ONLY)
    string(REPLACE "\t" ";" fields "${line}")
    list(GET fields 0 name)
    list(GET fields 1 status)
    list(GET fields 2 expected)
    list(GET fields 3 environment)
    list(GET fields 4 arguments)
    dravel_table_words(environment)
    dravel_table_words(arguments)
    add_test(NAME host-check-${name}
      COMMAND sh ${PROJECT_SOURCE_DIR}/tests/hostcheck/judge.sh ${status} ${expected}
        $<TARGET_FILE:dravel-host-check> ${environment} -- ${arguments})
    set_tests_properties(host-check-${name} PROPERTIES LABELS "host;${label}" TIMEOUT 60 SKIP_RETURN_CODE 77
      ENVIRONMENT "${sanitizer_options};${ARGN}")
  endforeach()
endfunction()
