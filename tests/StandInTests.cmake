# Against the stand-in host alone, which the tests seed and steer: the JVM suite, its stress, memory and
# JNI-failure runs, the C++ tests, the demo, another host module built against the package, the fuzz target and
# the static checks.
file(GLOB_RECURSE java_tests CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/java/tests/*.java)
# Each native of the table has its own JVM test, named for it without its first word (getSomething:
# SomethingTest.java), which calls it.
foreach(name IN LISTS DRAVEL_NATIVES)
  string(REGEX REPLACE "^[a-z]+" "" stem ${name})
  set(native_test ${PROJECT_SOURCE_DIR}/java/tests/com/corvane/broker/jdbcnodes/${stem}Test.java)
  if(EXISTS ${native_test})
    file(STRINGS ${native_test} native_calls REGEX "JDBCParameters\\.${name}\\(")
  endif()
  if(NOT EXISTS ${native_test} OR NOT native_calls)
    message(FATAL_ERROR "${name} has no JVM test: ${native_test} that calls JDBCParameters.${name}(...)")
  endif()
endforeach()
add_jar(dravel-java-tests
  SOURCES ${java_tests}
  INCLUDE_JARS dravel-java standin-java dravel-jni-faults-java ${junit_standalone} ${DRAVEL_H2_JAR}
  OUTPUT_NAME dravel-tests)

get_target_property(standin_jar standin-java JAR_FILE)
get_target_property(tests_jar dravel-java-tests JAR_FILE)
set(test_classpath ${junit_standalone}:${DRAVEL_H2_JAR}:${dravel_jar}:${standin_jar}:${jni_faults_jar}:${tests_jar})
set(junit ${junit} --scan-class-path ${tests_jar})

set(DRAVEL_STRESS_SECONDS 10 CACHE STRING "How long the JVM stress test runs")
set(stress -Ddravel.stress.seconds=${DRAVEL_STRESS_SECONDS} ${junit} --include-tag=stress)
# Memory exhaustion, each in a JVM of its own that is made to run short: of heap, or (JDK 25's diagnostic
# limit) of the JVM's own native memory.
set(full_heap -Xmx64m -XX:+UseSerialGC ${junit} --include-tag=full-heap)
set(malloc_limit -XX:+UnlockDiagnosticVMOptions -XX:NativeMemoryTracking=summary
  -XX:MallocLimit=mtInternal:60m:oom ${junit} --include-tag=malloc-limit)
# Failures made in the JVM, in a JVM that runs the jni-faults agent.
set(jni_faults ${jni_faults_agent} ${junit} --include-tag=jni-faults)
set(suite ${junit} --exclude-tag=stress --exclude-tag=full-heap --exclude-tag=malloc-limit --exclude-tag=jni-faults)
if(NOT DRAVEL_SANITIZE STREQUAL "thread")
  add_jvm_test(jvm-jdk17 "${test_jdk}" ${test_classpath} ${suite})
  add_jvm_test(jvm-jdk25 "${test_jdk25}" ${test_classpath} ${suite})
  add_jvm_test(jvm-jni-faults-jdk17 "${test_jdk}" ${test_classpath} ${jni_faults})
  add_jvm_test(jvm-jni-faults-jdk25 "${test_jdk25}" ${test_classpath} ${jni_faults})
  add_jvm_test(jvm-stress-jdk25 "${test_jdk25}" ${test_classpath} ${stress})
  add_jvm_test(jvm-full-heap-jdk17 "${test_jdk}" ${test_classpath} ${full_heap})
  add_jvm_test(jvm-full-heap-jdk25 "${test_jdk25}" ${test_classpath} ${full_heap})
  add_jvm_test(jvm-malloc-limit-jdk25 "${test_jdk25}" ${test_classpath} ${malloc_limit})
  # The stalls these guard against lasted minutes; the runs take seconds (a little more under an emulator).
  set_tests_properties(jvm-full-heap-jdk17 jvm-full-heap-jdk25 jvm-malloc-limit-jdk25 PROPERTIES TIMEOUT 300)
endif()
add_jvm_test(jvm-stress-jdk17 "${test_jdk}" ${test_classpath} ${stress})

# C++ tests: the fake JNIEnv for the failures a JVM can't be made to produce, and the stand-in itself.
# GoogleTest's interface holds std::string, so they are left out of a build with libstdc++'s old ABI. A cross
# build needs GoogleTest built for its target (make test-cross builds it from Debian's sources); without it
# they are skipped.
if(CMAKE_CROSSCOMPILING)
  find_package(GTest)
else()
  find_package(GTest REQUIRED)
endif()
if(NOT DRAVEL_HOST_CXX11_ABI)
  message(STATUS "DRAVEL_HOST_CXX11_ABI is OFF: the C++ unit tests are left out")
elseif(NOT GTest_FOUND)
  add_skipped_test(unit-tests "no GoogleTest for the target: give its prefix in CMAKE_PREFIX_PATH")
else()
  include(GoogleTest)
  add_executable(dravel-unit-tests
    unit/FakeJniEnv.cpp
    unit/BridgeFailureTest.cpp
    unit/DestructionOrderTest.cpp
    unit/JniCallOrderTest.cpp
    unit/NativesTest.cpp
    unit/TovSharedTest.cpp
    unit/StandInLookupTest.cpp
    unit/TovWstringTest.cpp)
  target_link_libraries(dravel-unit-tests PRIVATE dravel-bridge GTest::gtest_main)
  set_target_properties(dravel-unit-tests PROPERTIES BUILD_RPATH ${CMAKE_LIBRARY_OUTPUT_DIRECTORY})
  # Under Wine the listing can take longer than the default 5 seconds, the first start in a prefix most.
  gtest_discover_tests(dravel-unit-tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
  # The host check's masking (Linux only, as the host check is).
  if(TARGET dravel-host-check-common)
    add_executable(dravel-host-check-unit-tests hostcheck/SecretsTest.cpp)
    target_link_libraries(dravel-host-check-unit-tests PRIVATE dravel-host-check-common GTest::gtest_main)
    gtest_discover_tests(dravel-host-check-unit-tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
  endif()
endif()

if(NOT DRAVEL_SANITIZE)
  # The demo itself, so that it cannot rot.
  get_target_property(demo_jar dravel-demo JAR_FILE)
  add_jvm_test(demo "${test_jdk}" ${dravel_jar}:${standin_jar}:${demo_jar}:${DRAVEL_H2_JAR} com.corvane.broker.demo.Demo)
  if(test_jdk)
    set_tests_properties(demo PROPERTIES
      PASS_REGULAR_EXPRESSION "\ndemo finished: connected to jdbc:h2:file:[^\n]* as ORDERS_OWNER\n"
      FAIL_REGULAR_EXPRESSION "Exception in thread;${jni_complaints}")
  endif()

  # Another host module: built against a scratch install of Dravel, as such a module would be (with the same
  # toolchain, and run through its emulator, in a cross build).
  add_test(NAME package-consumer
    COMMAND ${CMAKE_COMMAND} -DBUILD=${PROJECT_BINARY_DIR} -DSOURCE=${CMAKE_CURRENT_SOURCE_DIR}/consumer
      -DWORK=${CMAKE_CURRENT_BINARY_DIR}/consumer -DCOMPILER=${CMAKE_CXX_COMPILER}
      -DTOOLCHAIN=${CMAKE_TOOLCHAIN_FILE} "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}" -DSUFFIX=${CMAKE_EXECUTABLE_SUFFIX}
      -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/RunConsumer.cmake)
endif()

if(DRAVEL_FUZZ)
  add_subdirectory(fuzz)
endif()

# Static checks of the project's own C++, warnings as errors; they read the compile commands of this build,
# and do not depend on the target: native Linux builds only.
if(NOT DRAVEL_SANITIZE AND NOT DRAVEL_FUZZ AND NOT CMAKE_CROSSCOMPILING AND NOT WIN32)
  file(GLOB_RECURSE project_sources CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/bridge/*.cpp ${PROJECT_SOURCE_DIR}/hostcheck/*.cpp ${PROJECT_SOURCE_DIR}/shared/*.cpp
    ${PROJECT_SOURCE_DIR}/standin/*.cpp)
  find_program(CLANG_TIDY clang-tidy REQUIRED)
  find_program(CPPCHECK cppcheck REQUIRED)
  # One test per file, so that they run beside the rest of the suite rather than one after another at its end.
  foreach(source IN LISTS project_sources)
    file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${source})
    add_test(NAME clang-tidy/${name} COMMAND ${CLANG_TIDY} -p ${PROJECT_BINARY_DIR} --quiet --warnings-as-errors=* ${source})
    list(APPEND static_checks clang-tidy/${name})
  endforeach()
  # cppcheck reads all the files in one run (seconds), for the checks that look across files.
  # cppcheck 2.10's value-flow analysis fails on itself in TovWstring::assign ("cyclic reverse analysis");
  # that internal error is not a finding and is the only thing suppressed.
  add_test(NAME cppcheck COMMAND ${CPPCHECK} --enable=warning,performance,portability --inline-suppr --error-exitcode=1
    --suppress=cppcheckError:${PROJECT_SOURCE_DIR}/standin/TovWstring.cpp
    --quiet --std=c++17 --language=c++ -I ${PROJECT_SOURCE_DIR}/host -I ${PROJECT_SOURCE_DIR}/bridge
    -I ${PROJECT_SOURCE_DIR}/hostcheck -I ${PROJECT_SOURCE_DIR}/hostcheck/probes -I ${PROJECT_SOURCE_DIR}/shared -I ${PROJECT_SOURCE_DIR}/standin ${project_sources})
  set_tests_properties(${static_checks} cppcheck PROPERTIES LABELS static)
endif()

# The host check's cases against the stand-in build: what it loaded, what it refuses, bad usage. Their folders:
# a copy of the library folder elsewhere, a folder whose libDravel.so is not the bridge (a copy of the stand-in
# host under its name), a copy whose libDravel.so carries no identity note, one whose libDravel.so is no ELF
# file, one whose libDravel.so is a FIFO, a link to a copy in /tmp (named after this build tree, so that builds
# do not share it), which the checks' own /tmp must not hide, and a JDK whose JVM does not start.
if(test_jdk AND NOT CMAKE_CROSSCOMPILING)
  include(HostCheckCases.cmake)
  set(HOST_CHECK_ELSEWHERE ${CMAKE_CURRENT_BINARY_DIR}/host-check/elsewhere)
  set(HOST_CHECK_NOT_A_BRIDGE ${CMAKE_CURRENT_BINARY_DIR}/host-check/not-a-bridge)
  set(HOST_CHECK_NO_JVM ${CMAKE_CURRENT_BINARY_DIR}/host-check/no-jvm)
  set(HOST_CHECK_NO_IDENTITY ${CMAKE_CURRENT_BINARY_DIR}/host-check/no-identity)
  set(HOST_CHECK_NOT_ELF ${CMAKE_CURRENT_BINARY_DIR}/host-check/not-elf)
  set(HOST_CHECK_FIFO ${CMAKE_CURRENT_BINARY_DIR}/host-check/fifo)
  set(HOST_CHECK_INTO_TMP ${CMAKE_CURRENT_BINARY_DIR}/host-check/into-tmp)
  string(MD5 tree_hash ${PROJECT_BINARY_DIR})
  string(SUBSTRING ${tree_hash} 0 12 tree_hash)
  set(tmp_copy /tmp/dravel-lib-${tree_hash})
  add_library(dravel-no-jvm MODULE hostcheck/NoJvm.cpp)
  target_link_libraries(dravel-no-jvm PRIVATE JNI::JNI)
  set_target_properties(dravel-no-jvm PROPERTIES PREFIX lib OUTPUT_NAME jvm
    LIBRARY_OUTPUT_DIRECTORY ${HOST_CHECK_NO_JVM}/lib/server)
  add_test(NAME host-check-folders COMMAND sh -c "rm -rf \"$1\" \"$2\" \"$5\" \"$6\" && cp -a \"$3\" \"$1\" && mkdir \"$2\" \"$6\" && cp \"$4\" \"$2/libDravel.so\" && cp -a \"$3\" \"$5\" && \"$7\" --remove-section=.note.package \"$5/libDravel.so\" && echo 'not a library' >\"$6/libDravel.so\" && rm -rf \"$8\" && mkdir \"$8\" && mkfifo \"$8/libDravel.so\" && rm -rf \"$9\" && cp -a \"$3\" \"$9\" && ln -sfn \"$9\" \"\${10}\""
    sh ${HOST_CHECK_ELSEWHERE} ${HOST_CHECK_NOT_A_BRIDGE} ${CMAKE_LIBRARY_OUTPUT_DIRECTORY} $<TARGET_FILE:TovHost>
    ${HOST_CHECK_NO_IDENTITY} ${HOST_CHECK_NOT_ELF} ${CMAKE_OBJCOPY} ${HOST_CHECK_FIFO} ${tmp_copy} ${HOST_CHECK_INTO_TMP})
  add_test(NAME host-check-folders-removed COMMAND rm -rf ${tmp_copy})
  set_tests_properties(host-check-folders PROPERTIES FIXTURES_SETUP host-check-folders LABELS host)
  set_tests_properties(host-check-folders-removed PROPERTIES FIXTURES_CLEANUP host-check-folders LABELS host)
  dravel_host_check_cases(${CMAKE_CURRENT_SOURCE_DIR}/hostcheck/cases.tsv host-check-stand-in)
  # Where there is no /proc (a chroot), the check finds its parts from the name it was started by, and fails
  # the leak checks whose measures it cannot make, naming them, and its isolation (no namespaces of its own
  # without /proc), unless each is allowed by name. It takes a mount namespace of its own, so it needs root,
  # and is skipped otherwise; not under a sanitizer, whose runtime reads /proc.
  if(NOT DRAVEL_SANITIZE)
    set(unmeasured "")
    foreach(name resident address-space mappings descriptors threads processes isolation)
      list(APPEND unmeasured --allow-unmeasured ${name})
    endforeach()
    foreach(case "without-proc;1;FAIL nothing grows with the calls of .*: not measured here: resident memory \\(from /proc/self/statm. --allow-unmeasured resident\\)"
                 "without-proc-allowed;0;host check: passed;${unmeasured}")
      list(POP_FRONT case name status expected)
      add_test(NAME host-check-${name}
        COMMAND sh -c "unshare -m true 2>/dev/null || exit 77; exec \"$@\"" sh
          sh ${PROJECT_SOURCE_DIR}/tests/hostcheck/judge.sh ${status} ${expected} unshare --
          -m sh -c "mount -t tmpfs none /proc && exec \"$0\" \"$@\"" $<TARGET_FILE:dravel-host-check> --allow-standin
          --entry-points-only ${case})
      set_tests_properties(host-check-${name} PROPERTIES SKIP_RETURN_CODE 77 LABELS "host;host-check-stand-in")
    endforeach()
  endif()
  get_property(cases DIRECTORY PROPERTY TESTS)
  list(FILTER cases INCLUDE REGEX "^host-check-")
  list(REMOVE_ITEM cases host-check-folders host-check-folders-removed)
  set_tests_properties(${cases} PROPERTIES FIXTURES_REQUIRED host-check-folders)
  # The check run from under /tmp, through a link there to this build tree (named after it, so that builds
  # do not share it): the judge's own /tmp must not hide it.
  set(tmp_link /tmp/dravel-build-${tree_hash})
  add_test(NAME host-check-tmp-link COMMAND ln -sfn ${PROJECT_BINARY_DIR} ${tmp_link})
  add_test(NAME host-check-tmp-unlink COMMAND rm -f ${tmp_link})
  set_tests_properties(host-check-tmp-link PROPERTIES FIXTURES_SETUP host-check-in-tmp LABELS host)
  set_tests_properties(host-check-tmp-unlink PROPERTIES FIXTURES_CLEANUP host-check-in-tmp LABELS host)
  add_test(NAME host-check-from-tmp COMMAND sh ${PROJECT_SOURCE_DIR}/tests/hostcheck/judge.sh 0 "host check: passed"
    ${tmp_link}/bin/dravel-host-check -- --allow-standin --entry-points-only)
  set_tests_properties(host-check-from-tmp PROPERTIES FIXTURES_REQUIRED host-check-in-tmp TIMEOUT 60
    LABELS "host;host-check-stand-in" ENVIRONMENT "${sanitizer_options}" SKIP_RETURN_CODE 77)
endif()
