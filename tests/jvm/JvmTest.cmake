# Running Java programs under test: the JUnit launcher, the JNI checker's complaints, a sanitizer's runtime.
set(DRAVEL_JUNIT_JAR /usr/share/java/junit-platform-console-standalone.jar CACHE FILEPATH
  "JUnit 5's console launcher, which the JVM tests are compiled against and run by")
set(junit_standalone ${DRAVEL_JUNIT_JAR})
# This folder, for the functions below: inside a function CMAKE_CURRENT_LIST_DIR is the caller's.
set(dravel_jvm_test_dir ${CMAKE_CURRENT_LIST_DIR})
if(NOT EXISTS ${junit_standalone})
  message(FATAL_ERROR "JUnit 5 is missing: apt-get install junit5 (or set DRAVEL_JUNIT_JAR)")
endif()

# What the JNI checker prints when native code breaks a JNI rule (JDK 17 still exits 0 after it), from the list
# the host check counts too; and the JVM's warning that native access was not enabled, which no test may need.
# A Windows build runs no JVM (add_jvm_test), and has no host check to hold the list.
set(jni_complaints "")
if(NOT WIN32)
  file(STRINGS ${DRAVEL_JNI_COMPLAINTS} jni_complaints REGEX "^[^#]")
endif()
list(APPEND jni_complaints "WARNING: A restricted method")

# What fails a test that runs a JVM: the checker's complaints and any sanitizer's report.
set(jvm_failures ${jni_complaints} "ERROR: AddressSanitizer" "runtime error:" "WARNING: ThreadSanitizer")

# The JVM that the tests run: the configured JDK's, or in a cross build the target's own, through an emulator.
# A cross build without one skips its JVM tests: the build machine's JVM can't load the target's libraries.
if(CMAKE_CROSSCOMPILING)
  set(DRAVEL_TARGET_JDK "" CACHE PATH
    "A JDK or JRE home of the target, for the JVM tests of a cross build; empty skips them")
  set(DRAVEL_TARGET_JVM_EMULATOR "${CMAKE_CROSSCOMPILING_EMULATOR}" CACHE STRING
    "The command that runs the target's JVM on this machine")
  set(test_jdk ${DRAVEL_TARGET_JDK})
  set(test_jdk25 "")
  set(jvm_emulator ${DRAVEL_TARGET_JVM_EMULATOR})
else()
  set(test_jdk ${DRAVEL_JDK})
  set(test_jdk25 ${DRAVEL_JDK25})
  set(jvm_emulator "")
endif()

# A test that only says why it is skipped, on any machine (no shell needed); the reason holds no ';'.
function(add_skipped_test name reason)
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo "skipped: ${reason}")
  set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "^skipped: ")
endfunction()

# A JVM runs the sanitized libraries with the sanitizer's options (and, in the java launcher, its runtime
# preloaded); leaks are the C++ tests' to find.
set(sanitizer_options "")
set(jvm_environment "")
if(DRAVEL_SANITIZE STREQUAL "address")
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so
    OUTPUT_VARIABLE runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
  # libstdc++ too: the java launcher doesn't link it, and the runtime must find its __cxa_throw at start.
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++.so.6
    OUTPUT_VARIABLE cxx_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(sanitizer_options ASAN_OPTIONS=handle_segv=0:detect_leaks=0)
  set(jvm_environment DRAVEL_JVM_PRELOAD=${runtime}:${cxx_runtime} ${sanitizer_options})
elseif(DRAVEL_SANITIZE STREQUAL "thread")
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libtsan.so
    OUTPUT_VARIABLE runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(sanitizer_options "TSAN_OPTIONS=suppressions=${dravel_jvm_test_dir}/tsan-jvm.supp:halt_on_error=1")
  set(jvm_environment DRAVEL_JVM_PRELOAD=${runtime} ${sanitizer_options})
endif()

# A test that runs a Java program (by default the JUnit console launcher) on that JDK with that class path,
# under -Xcheck:jni; any complaint of the checker or of a sanitizer fails it, and a JDK not there skips it.
# PASS REGEX: the output must also match it, and the JVM end with status 0 (run-jvm.sh prints it last): a
# regular expression alone would take a line the host prints for a pass whatever the status. EXPECT_COMPLAINT
# REGEX: a test of the checker itself, which passes only when the checker complains so.
function(add_jvm_test name jdk classpath)
  cmake_parse_arguments(PARSE_ARGV 3 jvm "" "PASS;EXPECT_COMPLAINT" "")
  if(WIN32)
    add_skipped_test(${name} "no JVM test runs in a Windows build: no Windows JVM runs on this machine, and tests/jvm/run-jvm.sh is for Linux")
    return()
  elseif(NOT jdk AND CMAKE_CROSSCOMPILING AND DRAVEL_TARGET_JDK)
    add_skipped_test(${name} "a cross build runs its JVM tests on the JVM of the target in DRAVEL_TARGET_JDK alone, and the JDK 25 tests run in the native build")
    return()
  elseif(NOT jdk)
    add_skipped_test(${name} "no JVM of the target for this test: set DRAVEL_TARGET_JDK")
    return()
  elseif(NOT EXISTS ${jdk}/bin/java)
    message(WARNING "No JDK at ${jdk}: ${name} is skipped. Install a JDK there, or name another with -DDRAVEL_JDK or -DDRAVEL_JDK25.")
    add_skipped_test(${name} "no JDK at ${jdk}: install a JDK there, or name another with -DDRAVEL_JDK or -DDRAVEL_JDK25")
    return()
  endif()
  add_test(NAME ${name}
    COMMAND ${dravel_jvm_test_dir}/run-jvm.sh ${jdk} ${CMAKE_LIBRARY_OUTPUT_DIRECTORY} ${classpath}
      ${jvm_UNPARSED_ARGUMENTS})
  list(JOIN jvm_emulator " " emulator)
  set_tests_properties(${name} PROPERTIES
    FAIL_REGULAR_EXPRESSION "${jvm_failures}"
    SKIP_RETURN_CODE 77
    ENVIRONMENT "${jvm_environment};DRAVEL_JVM_EMULATOR=${emulator}"
    LABELS jvm)
  if(jvm_PASS)
    set_tests_properties(${name} PROPERTIES PASS_REGULAR_EXPRESSION "${jvm_PASS}\n(.*\n)?exit 0\n$")
  endif()
  if(jvm_EXPECT_COMPLAINT)
    set_tests_properties(${name} PROPERTIES FAIL_REGULAR_EXPRESSION "" PASS_REGULAR_EXPRESSION "${jvm_EXPECT_COMPLAINT}")
  endif()
endfunction()

set(junit org.junit.platform.console.ConsoleLauncher --disable-banner --details=tree --fail-if-no-tests)
