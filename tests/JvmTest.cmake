# Running Java programs under test: the JUnit launcher, the JNI checker's complaints, a sanitizer's runtime.
set(junit_standalone /usr/share/java/junit-platform-console-standalone.jar)
if(NOT EXISTS ${junit_standalone})
  message(FATAL_ERROR "JUnit 5 is missing: apt-get install junit5")
endif()

# What the JNI checker prints when native code breaks a JNI rule; JDK 17 still exits 0 after it.
set(jni_complaints
  "WARNING in native method" "JNI local refs" "FATAL ERROR in native method" "WARNING: A restricted method"
  "WARNING: JNI")

# A JVM runs the sanitized libraries with the sanitizer's runtime preloaded; leaks are the C++ tests' to find.
set(jvm_environment "")
if(DRAVEL_SANITIZE STREQUAL "address")
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so
    OUTPUT_VARIABLE runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
  # libstdc++ too: the java launcher doesn't link it, and the runtime must find its __cxa_throw at start.
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++.so.6
    OUTPUT_VARIABLE cxx_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(jvm_environment DRAVEL_JVM_PRELOAD=${runtime}:${cxx_runtime} ASAN_OPTIONS=handle_segv=0:detect_leaks=0)
elseif(DRAVEL_SANITIZE STREQUAL "thread")
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libtsan.so
    OUTPUT_VARIABLE runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(jvm_environment DRAVEL_JVM_PRELOAD=${runtime}
    "TSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/tsan-jvm.supp:halt_on_error=1")
endif()

# A test that runs a Java program (by default the JUnit console launcher) on that JDK with that class path,
# under -Xcheck:jni; any complaint of the checker or of a sanitizer fails it, and a JDK not there skips it.
function(add_jvm_test name jdk classpath)
  add_test(NAME ${name}
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/run-jvm.sh ${jdk} ${CMAKE_LIBRARY_OUTPUT_DIRECTORY} ${classpath} ${ARGN})
  set_tests_properties(${name} PROPERTIES
    FAIL_REGULAR_EXPRESSION "${jni_complaints};ERROR: AddressSanitizer;runtime error:;WARNING: ThreadSanitizer"
    SKIP_RETURN_CODE 77
    ENVIRONMENT "${jvm_environment}"
    LABELS jvm)
endfunction()

set(junit org.junit.platform.console.ConsoleLauncher --disable-banner --details=tree --fail-if-no-tests)
