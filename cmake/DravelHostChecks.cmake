# What a deployment build checks of its host, declared whether or not the tests are built: the keys that the
# host check asks each native for (DRAVEL_HOST_CHECK_<VARIABLE> of bridge/Natives.def: RESOURCES, NAMED, ...),
# whether the database's defaults and keys that hold nothing pass, and a folder of the operator's own JVM
# tests. Gives DRAVEL_HOST_CHECK_LOOKUPS (--OPTION and its keys, for each native's every group of keys) and
# DRAVEL_HOST_CHECK_OPTIONS (--allow-default, --allow-empty, --allow-standin, --entry-points-only when no
# keys are given, or none), and the target
# host-check, which runs the check with them: cmake --build BUILD --target host-check.
foreach(native IN LISTS DRAVEL_NATIVES)
  set(DRAVEL_HOST_CHECK_${DRAVEL_NATIVE_${native}_VARIABLE} "" CACHE STRING
    "Keys the host check asks ${native} for (--${DRAVEL_NATIVE_${native}_OPTION}): ${DRAVEL_NATIVE_${native}_KEYS} list items each")
endforeach()
option(DRAVEL_HOST_CHECK_ALLOW_DEFAULT "The host check passes resources answered by the database's default credentials"
  OFF)
option(DRAVEL_HOST_CHECK_ALLOW_EMPTY "The host check passes named keys that hold nothing or an empty list" OFF)
set(DRAVEL_HOST_JVM_TESTS "" CACHE PATH "A folder of JUnit 5 test sources to run against the host")

set(any_keys "")  # every key given, for whether any was
foreach(native IN LISTS DRAVEL_NATIVES)
  set(variable ${DRAVEL_NATIVE_${native}_VARIABLE})
  set(check_${variable} ${DRAVEL_HOST_CHECK_${variable}})
  list(APPEND any_keys ${check_${variable}})
endforeach()
list(LENGTH any_keys given)
set(DRAVEL_HOST_CHECK_OPTIONS "")
if(DRAVEL_HOST_IS_STANDIN)
  # A stand-in build is for tests, and the stand-in holds no data: named keys hold nothing, and every resource
  # falls back to its empty defaults.
  list(APPEND DRAVEL_HOST_CHECK_OPTIONS --allow-standin --allow-empty)
  if(given EQUAL 0)
    set(check_RESOURCES orders ORDERSDB node1 orders ORDERSDB default_User@default_Server)
    set(check_NAMED JDBCProviders ORDERSDB connectionUrl)
    list(APPEND DRAVEL_HOST_CHECK_OPTIONS --allow-default)
  endif()
endif()
if(DRAVEL_HOST_CHECK_ALLOW_DEFAULT)
  list(APPEND DRAVEL_HOST_CHECK_OPTIONS --allow-default)
endif()
# With no keys the check asks the bridge's entry points alone, and says that it asked none of the broker's.
if(given EQUAL 0 AND NOT DRAVEL_HOST_IS_STANDIN)
  list(APPEND DRAVEL_HOST_CHECK_OPTIONS --entry-points-only)
endif()
if(DRAVEL_HOST_CHECK_ALLOW_EMPTY)
  list(APPEND DRAVEL_HOST_CHECK_OPTIONS --allow-empty)
endif()
list(REMOVE_DUPLICATES DRAVEL_HOST_CHECK_OPTIONS)
set(DRAVEL_HOST_CHECK_LOOKUPS "")
foreach(native IN LISTS DRAVEL_NATIVES)
  set(variable ${DRAVEL_NATIVE_${native}_VARIABLE})
  set(group ${DRAVEL_NATIVE_${native}_KEYS})
  set(keys ${check_${variable}})
  list(LENGTH keys count)
  math(EXPR remainder "${count} % ${group}")
  if(NOT remainder EQUAL 0)
    message(FATAL_ERROR "DRAVEL_HOST_CHECK_${variable}: the keys of ${native} come in groups of ${group}; "
      "${count} were given")
  endif()
  # A key is data, never a condition: "no" or "off" is a key like any other.
  set(taken 0)
  foreach(key IN LISTS keys)
    if(taken EQUAL 0)
      list(APPEND DRAVEL_HOST_CHECK_LOOKUPS --${DRAVEL_NATIVE_${native}_OPTION})
    endif()
    list(APPEND DRAVEL_HOST_CHECK_LOOKUPS ${key})
    math(EXPR taken "(${taken} + 1) % ${group}")
  endforeach()
endforeach()
if(DRAVEL_HOST_JVM_TESTS AND NOT IS_DIRECTORY ${DRAVEL_HOST_JVM_TESTS})
  message(FATAL_ERROR "DRAVEL_HOST_JVM_TESTS (${DRAVEL_HOST_JVM_TESTS}) is not a folder")
endif()

if(NOT CMAKE_CROSSCOMPILING AND NOT WIN32)
  add_custom_target(host-check
    COMMAND dravel-host-check --jdk ${DRAVEL_JDK} ${DRAVEL_HOST_CHECK_OPTIONS} ${DRAVEL_HOST_CHECK_LOOKUPS}
    DEPENDS dravel-host-check Dravel dravel-host-probes dravel-java
    COMMENT "The host check, with the keys this build was configured with"
    USES_TERMINAL VERBATIM)
endif()
