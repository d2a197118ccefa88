# What a deployment build checks of its host, declared whether or not the tests are built: the keys that the
# host check asks for, whether the database's defaults and named keys that hold nothing pass, and a folder of
# the operator's own JVM tests. Gives DRAVEL_HOST_CHECK_LOOKUPS (--resource and --named, each with its three
# keys) and DRAVEL_HOST_CHECK_OPTIONS (--allow-default, --allow-empty, --allow-standin or none), and the target
# host-check, which runs the check with them: cmake --build BUILD --target host-check.
set(DRAVEL_HOST_CHECK_RESOURCES "" CACHE STRING
  "Credentials the host check asks for: resource key, database name and identity, three list items each")
set(DRAVEL_HOST_CHECK_NAMED "" CACHE STRING "Named data the host check asks for: three keys, three list items each")
option(DRAVEL_HOST_CHECK_ALLOW_DEFAULT "The host check passes resources answered by the database's default credentials"
  OFF)
option(DRAVEL_HOST_CHECK_ALLOW_EMPTY "The host check passes named keys that hold nothing or an empty list" OFF)
set(DRAVEL_HOST_JVM_TESTS "" CACHE PATH "A folder of JUnit 5 test sources to run against the host")

set(check_resource ${DRAVEL_HOST_CHECK_RESOURCES})
set(check_named ${DRAVEL_HOST_CHECK_NAMED})
set(DRAVEL_HOST_CHECK_OPTIONS "")
if(DRAVEL_HOST_IS_STANDIN)
  # A stand-in build is for tests, and the stand-in holds no data: named keys hold nothing, and every resource
  # falls back to its empty defaults.
  list(APPEND DRAVEL_HOST_CHECK_OPTIONS --allow-standin --allow-empty)
  if(NOT check_resource AND NOT check_named)
    set(check_resource orders ORDERSDB node1 orders ORDERSDB default_User@default_Server)
    set(check_named JDBCProviders ORDERSDB connectionUrl)
    list(APPEND DRAVEL_HOST_CHECK_OPTIONS --allow-default)
  endif()
endif()
if(DRAVEL_HOST_CHECK_ALLOW_DEFAULT)
  list(APPEND DRAVEL_HOST_CHECK_OPTIONS --allow-default)
endif()
if(DRAVEL_HOST_CHECK_ALLOW_EMPTY)
  list(APPEND DRAVEL_HOST_CHECK_OPTIONS --allow-empty)
endif()
list(REMOVE_DUPLICATES DRAVEL_HOST_CHECK_OPTIONS)
set(DRAVEL_HOST_CHECK_LOOKUPS "")
foreach(option resource named)
  set(keys ${check_${option}})
  list(LENGTH keys count)
  math(EXPR remainder "${count} % 3")
  if(NOT remainder EQUAL 0)
    message(FATAL_ERROR "the host check's ${option} keys come in threes; ${count} were given")
  endif()
  while(keys)
    list(POP_FRONT keys first second third)
    list(APPEND DRAVEL_HOST_CHECK_LOOKUPS --${option} ${first} ${second} ${third})
  endwhile()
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
