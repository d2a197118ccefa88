# Against any host: libDravel.so exports exactly the natives' entry points and bridge/exports.txt, carries its identity
# (the ELF note, the DLL's version resource), the bridge holds no thread-local state, it is hardened (so is the
# stand-in), and the operator's host check passes. The check asks through the bridge for the keys that
# DravelHostChecks.cmake gives; against the stand-in, which holds no data, for keys that it answers with
# its empty defaults. A DLL is read through objdump (tests/scripts/Pe.cmake), an ELF library through nm and readelf.
set(pe_reader "")
if(WIN32)
  set(pe_reader -DOBJDUMP=${CMAKE_OBJDUMP})
endif()
if(MSVC)
  # MSVC's names are mangled its own way, and binutils' objdump is mingw-w64's: the checks of the DLL's tables
  # run in the mingw-w64 build.
  foreach(check exported-symbols host-link-check-covers-bridge hardening-Dravel)
    add_skipped_test(${check} "the PE checks read the DLL with binutils objdump, and run in the mingw-w64 build, make test-windows")
  endforeach()
else()
  add_test(NAME exported-symbols
    COMMAND ${CMAKE_COMMAND} -DLIBRARY=$<TARGET_FILE:Dravel> -DEXPECTED=${DRAVEL_EXPORTS}
      -DNM=${CMAKE_NM} ${pe_reader} -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/CheckExports.cmake)
  add_test(NAME host-link-check-covers-bridge
    COMMAND ${CMAKE_COMMAND} -DBRIDGE=$<TARGET_FILE:Dravel> "-DPROBE=$<TARGET_OBJECTS:dravel-host-link-check>"
      "-DHOST=${DRAVEL_HOST_LIBRARY_FILES}" -DNM=${CMAKE_NM} ${pe_reader}
      -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/CheckHostLinkCheck.cmake)
  add_test(NAME bridge-holds-no-thread-state
    COMMAND ${CMAKE_COMMAND} "-DOBJECTS=$<TARGET_OBJECTS:dravel-bridge>" -DNM=${CMAKE_NM} -DREADELF=${CMAKE_READELF}
      ${pe_reader} -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/CheckNoThreadState.cmake)
  set(libraries Dravel)
  if(DRAVEL_HOST_IS_STANDIN)
    list(APPEND libraries TovHost)
  endif()
  dravel_identity_host(identity_host)
  # windows_identity_test(NAME DLL LIBRARY VERSION COMMIT): the test NAME reads DLL's version resource as Windows
  # reads it (tests/windows/VersionInfo.cpp; Wine's drive Z: is the root), and passes when it is LIBRARY's at
  # VERSION, built from COMMIT: the fixed part's versions and flags (VS_FF_SPECIALBUILD, 0x20, in a stand-in
  # build), then every string, each of them asked for by name.
  function(windows_identity_test name dll library version commit)
    set(flags 0)
    set(special SpecialBuild)
    if(DRAVEL_HOST_IS_STANDIN)
      set(flags 0x20)
      set(special "SpecialBuild=built against the stand-in host, for tests: not for deployment")
    endif()
    set(strings ProductName=Dravel FileVersion=${version} ProductVersion=${version} OriginalFilename=${library}.dll
      InternalName=${library} "FileDescription=${DRAVEL_DESCRIPTION_${library}}" "CompanyName=${DRAVEL_VENDOR}"
      "LegalCopyright=${DRAVEL_LEGAL_COPYRIGHT}" Commit=${commit} BuildType=${CMAKE_BUILD_TYPE}
      "Host=${identity_host}" "${special}")
    set(names ${strings})
    list(TRANSFORM names REPLACE "=.*" "")
    list(JOIN strings "\n" expected)
    set(expected "fileVersion=${version}.0\nproductVersion=${version}.0\nflags=${flags}\n${expected}\n")
    string(REGEX REPLACE "([][.*+?^$()|\\])" "\\\\\\1" expected "${expected}")
    add_test(NAME ${name} COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:dravel-version-info> Z:${dll} ${names})
    set_tests_properties(${name} PROPERTIES PASS_REGULAR_EXPRESSION "^${expected}$")
  endfunction()
  foreach(library IN LISTS libraries)
    if(CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
      add_test(NAME identity-${library}
        COMMAND ${CMAKE_COMMAND} -DLIBRARY=$<TARGET_FILE:${library}> -DNAME=lib${library} -DREADELF=${CMAKE_READELF}
          -DVERSION=${PROJECT_VERSION} -DBUILD_TYPE=${CMAKE_BUILD_TYPE} "-DHOST=${identity_host}"
          -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/CheckIdentity.cmake)
    elseif(MINGW AND DRAVEL_WINE64)
      windows_identity_test(identity-${library} $<TARGET_FILE:${library}> ${library} ${PROJECT_VERSION} ${DRAVEL_COMMIT})
    endif()
    if(DRAVEL_HARDENED AND WIN32)
      add_test(NAME hardening-${library}
        COMMAND ${CMAKE_COMMAND} -DLIBRARY=$<TARGET_FILE:${library}> ${pe_reader} -DNM=${CMAKE_NM}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/CheckPeHardening.cmake)
    elseif(DRAVEL_HARDENED)
      add_test(NAME hardening-${library}
        COMMAND ${CMAKE_COMMAND} -DLIBRARY=$<TARGET_FILE:${library}> -DREADELF=${CMAKE_READELF}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/CheckHardening.cmake)
    endif()
  endforeach()
  # The version resource of the bridge at another version, whose three numbers differ (at 1.0.0 two swapped go
  # unseen): tests/windows/version, built with this build's toolchain, build type and host, and without git
  # (its commit then "unknown"), so that it does not depend on a commit made since this build was configured.
  if(MINGW AND DRAVEL_WINE64)
    set(other_version 1.2.3)
    set(other ${CMAKE_CURRENT_BINARY_DIR}/other-version)
    add_test(NAME identity-other-version-built
      COMMAND ${CMAKE_CTEST_COMMAND} --build-and-test ${CMAKE_CURRENT_SOURCE_DIR}/windows/version ${other}
        --build-generator ${CMAKE_GENERATOR} --build-options -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}
        -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE} -DDRAVEL_VERSION=${other_version}
        -DDRAVEL_HOST_IS_STANDIN=${DRAVEL_HOST_IS_STANDIN} "-DDRAVEL_HOST_INCLUDE_DIR=${DRAVEL_HOST_INCLUDE_DIR}"
        -DCMAKE_DISABLE_FIND_PACKAGE_Git=ON)
    set_tests_properties(identity-other-version-built PROPERTIES FIXTURES_SETUP dravel-other-version)
    windows_identity_test(identity-other-version ${other}/bin/Dravel.dll Dravel ${other_version} unknown)
    set_tests_properties(identity-other-version PROPERTIES FIXTURES_REQUIRED dravel-other-version)
  endif()
  # A DLL imports from the system's DLLs (ADVAPI32's random numbers seed libssp's stack guard) and, the bridge,
  # from the stand-in host, and from nothing else: the compiler's run time is linked in (cmake/DravelWindows.cmake).
  if(WIN32 AND DRAVEL_HOST_IS_STANDIN)
    set(allowed KERNEL32.dll msvcrt.dll ADVAPI32.dll)
    add_test(NAME imports-TovHost
      COMMAND ${CMAKE_COMMAND} -DLIBRARY=$<TARGET_FILE:TovHost> "-DALLOWED=${allowed}" ${pe_reader}
        -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/CheckPeImports.cmake)
    add_test(NAME imports-Dravel
      COMMAND ${CMAKE_COMMAND} -DLIBRARY=$<TARGET_FILE:Dravel> "-DALLOWED=${allowed};$<TARGET_FILE_NAME:TovHost>"
        ${pe_reader} -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/CheckPeImports.cmake)
  endif()
endif()
# The bridge refuses to build against a jni_md.h whose JNIEXPORT does not export from a DLL: the build
# machine's Linux one is the one at hand, and the DLL would build, without its entry points.
if(MINGW)
  add_test(NAME linux-jni-md-refused
    COMMAND ${CMAKE_CXX_COMPILER} -std=c++17 -fsyntax-only -I${DRAVEL_JDK}/include -I${DRAVEL_JDK}/include/linux
      -x c++ -include ${PROJECT_SOURCE_DIR}/bridge/JniExport.h /dev/null)
  set_tests_properties(linux-jni-md-refused PROPERTIES
    PASS_REGULAR_EXPRESSION "static assertion failed: JNIEXPORT does not export from a DLL")
endif()

# The public ABI against the baseline in the tree, read from the debug information: in stand-in builds that
# have it, on the architecture the baseline is of. make abi-baseline records it anew from the default build.
if(WIN32)
  add_skipped_test(abi-baseline "the baseline records the ELF library of x86-64 Linux, and a DLL has an ABI of its own")
elseif(DRAVEL_HOST_IS_STANDIN AND NOT DRAVEL_SANITIZE AND NOT CMAKE_CROSSCOMPILING
   AND CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Debug)$")
  find_program(ABIDIFF abidiff REQUIRED)
  find_program(ABIDW abidw REQUIRED)
  set(abi_baseline ${DRAVEL_ABI_BASELINE}.abi)
  add_test(NAME abi-baseline
    COMMAND ${CMAKE_COMMAND} -DABIDIFF=${ABIDIFF} -DBASELINE=${abi_baseline} -DLIBRARY=$<TARGET_FILE:Dravel>
      -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/CheckAbi.cmake)
  # A library that adds a function to the baseline fails that check, and make abi-baseline refuses to record
  # it at the same version, leaving nothing: against a baseline of this library without its first native.
  list(GET DRAVEL_NATIVES 0 first_native)
  add_test(NAME abi-addition
    COMMAND ${CMAKE_COMMAND} -DABIDW=${ABIDW} -DABIDIFF=${ABIDIFF} -DLIBRARY=$<TARGET_FILE:Dravel>
      -DFUNCTION=Java_com_corvane_broker_jdbcnodes_JDBCParameters_${first_native} -DVERSION=${PROJECT_VERSION}
      -DWORK=${CMAKE_CURRENT_BINARY_DIR}/abi-addition -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/CheckAbiAddition.cmake)
  # The version beside the baseline is the one whose ABI it records: packages built against the library
  # depend on at least that version.
  add_custom_target(abi-baseline
    COMMAND ${CMAKE_COMMAND} -DABIDW=${ABIDW} -DABIDIFF=${ABIDIFF} -DLIBRARY=$<TARGET_FILE:Dravel>
      -DBASELINE=${DRAVEL_ABI_BASELINE} -DVERSION=${PROJECT_VERSION} -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/RecordAbi.cmake
    DEPENDS Dravel
    COMMENT "Recording the ABI of libDravel.so in ${abi_baseline}, and its version")
endif()
# The check starts the JVM the tests run (in a cross build the target's, through its emulator). Its exit status
# alone decides, as it does for an operator: no expression of its output overrides it. The tests that run
# against the host need it to pass first (the fixture dravel-host-sound): a mismatched host gives one clear
# failure, not a crashed JVM. Where this build's libDravel.so does not find the host (DRAVEL_HOST_UNREACHED), the
# tests that load it are skipped, saying why.
if(WIN32)
  add_skipped_test(host-check "the host check is built for Linux only: it loads the JVM and its probes through dlopen")
elseif(test_jdk)
  if(DRAVEL_HOST_UNREACHED)
    add_skipped_test(host-check "${DRAVEL_HOST_UNREACHED}")
  else()
    # Under a user-mode emulator the process's memory holds the emulator's: the check is told which. Nor does
    # qemu-user answer every thread's /proc/self/task/*/children, or give a clone namespaces of its own: the
    # processes' count and the isolation are allowed unmeasured.
    set(check_environment ${sanitizer_options})
    set(emulated_options "")
    if(jvm_emulator)
      set(emulated_options --allow-unmeasured processes --allow-unmeasured isolation)
      list(GET jvm_emulator 0 emulator_program)
      get_filename_component(emulator_name ${emulator_program} NAME)
      list(APPEND check_environment "DRAVEL_HOST_CHECK_EMULATOR=${emulator_name}")
    endif()
    # Where the kernel refuses user namespaces (a chroot, many containers), the checks share the check's own,
    # which fails its isolation check unless allowed, as an operator there must.
    add_test(NAME host-check
      COMMAND sh -c "unshare -Ur true 2>/dev/null || set -- \"$@\" --allow-unmeasured isolation; exec \"$@\"" sh
        ${jvm_emulator} $<TARGET_FILE:dravel-host-check> --jdk ${test_jdk} ${emulated_options}
        ${DRAVEL_HOST_CHECK_OPTIONS} ${DRAVEL_HOST_CHECK_LOOKUPS})
    set_tests_properties(host-check PROPERTIES
      TIMEOUT 600 FIXTURES_SETUP dravel-host-sound
      ENVIRONMENT "${check_environment}" LABELS host)
  endif()
  # A key that is not UTF-8 (a byte 0xFF after one letter) is bad usage, exit 2, and the JVM's decoder says where.
  add_test(NAME host-check-refuses-bad-text
    COMMAND sh -c "\"$@\" --resource \"$(printf 'a\\377')\" DB id; echo exit $?" sh
      ${jvm_emulator} $<TARGET_FILE:dravel-host-check> --jdk ${test_jdk})
  set_tests_properties(host-check-refuses-bad-text PROPERTIES
    PASS_REGULAR_EXPRESSION "key 1 of 3 is not UTF-8 text, at byte 1: Input length = 1\n.*\nexit 2\n"
    ENVIRONMENT "${sanitizer_options}" LABELS host)
  # A table of host-check cases for the host this build is for, each its own test: the project's hostile host
  # has one (tests/otherhost/hostile-cases.tsv).
  set(DRAVEL_HOST_CHECK_CASES "" CACHE FILEPATH "A table of host-check cases to run against this host, as tests/hostcheck/cases.tsv")
  if(DRAVEL_HOST_CHECK_CASES AND DRAVEL_HOST_UNREACHED)
    add_skipped_test(host-check-cases "${DRAVEL_HOST_UNREACHED}")
  elseif(DRAVEL_HOST_CHECK_CASES AND NOT CMAKE_CROSSCOMPILING)
    include(HostCheckCases.cmake)
    dravel_host_check_cases(${DRAVEL_HOST_CHECK_CASES} host-check-cases)
  endif()
else()
  add_skipped_test(host-check "no JVM of the target for the host check: set DRAVEL_TARGET_JDK")
endif()

# Every fallible JNI call of each native failed in turn, in the real JVM under -Xcheck:jni, by an agent that
# replaces the JVM's JNI functions; and the checker shown to see a broken rule with that agent in place.
add_subdirectory(jnifaults)
get_target_property(dravel_jar dravel-java JAR_FILE)
get_target_property(jni_faults_jar dravel-jni-faults-java JAR_FILE)
set(jni_faults_agent -agentpath:$<TARGET_FILE:dravel-jni-faults>)
# The sweep against the host takes each native's keys from the variable the table names for it.
set(key_variables "")
foreach(name IN LISTS DRAVEL_NATIVES)
  list(APPEND key_variables DRAVEL_HOST_CHECK_${DRAVEL_NATIVE_${name}_VARIABLE})
endforeach()
list(JOIN key_variables " or " key_variables)
if(NOT DRAVEL_SANITIZE STREQUAL "thread")
  foreach(jdk 17 25)
    set(jdk_home ${test_jdk})
    if(jdk EQUAL 25)
      set(jdk_home ${test_jdk25})
    endif()
    if(DRAVEL_HOST_UNREACHED)
      add_skipped_test(jni-faults-jdk${jdk} "${DRAVEL_HOST_UNREACHED}")
    elseif(DRAVEL_HOST_CHECK_LOOKUPS)
      add_jvm_test(jni-faults-jdk${jdk} "${jdk_home}" ${dravel_jar}:${jni_faults_jar}
        PASS "\njni fault sweep: passed" ${jni_faults_agent} com.corvane.broker.jnifaults.SweepHost ${DRAVEL_HOST_CHECK_LOOKUPS})
      set_tests_properties(jni-faults-jdk${jdk} PROPERTIES FIXTURES_REQUIRED dravel-host-sound)
    else()
      add_skipped_test(jni-faults-jdk${jdk} "no keys to sweep: set ${key_variables}")
    endif()
    add_jvm_test(jni-faults-checker-jdk${jdk} "${jdk_home}" ${jni_faults_jar}
      EXPECT_COMPLAINT "WARNING in native method: JNI call made with exception pending"
      ${jni_faults_agent} com.corvane.broker.jnifaults.CheckerStillSpeaks)
  endforeach()
endif()

# JVM tests of the operator's own, for the host's data: JUnit 5 sources compiled against JDBCParameters and run
# on each JDK under -Xcheck:jni, as the stand-in's are.
if(DRAVEL_HOST_JVM_TESTS)
  file(GLOB_RECURSE host_jvm_tests CONFIGURE_DEPENDS ${DRAVEL_HOST_JVM_TESTS}/*.java)
  add_jar(dravel-host-jvm-tests SOURCES ${host_jvm_tests} INCLUDE_JARS dravel-java ${junit_standalone}
    OUTPUT_NAME dravel-host-tests)
  get_target_property(host_tests_jar dravel-host-jvm-tests JAR_FILE)
  set(host_classpath ${junit_standalone}:${dravel_jar}:${host_tests_jar})
  # The tests find files kept beside them through the system property dravel.host.tests, their folder.
  set(host_junit -Ddravel.host.tests=${DRAVEL_HOST_JVM_TESTS} ${junit} --scan-class-path ${host_tests_jar})
  if(DRAVEL_HOST_UNREACHED)
    add_skipped_test(jvm-host-jdk17 "${DRAVEL_HOST_UNREACHED}")
    add_skipped_test(jvm-host-jdk25 "${DRAVEL_HOST_UNREACHED}")
  else()
    add_jvm_test(jvm-host-jdk17 "${test_jdk}" ${host_classpath} ${host_junit})
    add_jvm_test(jvm-host-jdk25 "${test_jdk25}" ${host_classpath} ${host_junit})
    set_tests_properties(jvm-host-jdk17 jvm-host-jdk25 PROPERTIES FIXTURES_REQUIRED dravel-host-sound)
  endif()
endif()


include(DravelTables)
# What the project's table readers refuse, and a sound row of each that they take: a line of
# scripts/table-rejects.tsv a test.
dravel_table_rows(reject_cases ${CMAKE_CURRENT_SOURCE_DIR}/scripts/table-rejects.tsv 4)
foreach(case IN LISTS reject_cases)
  string(REPLACE "\t" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 reader)
  list(GET fields 2 text)
  list(GET fields 3 expected)
  string(REPLACE " " "[ \n]+" expected "${expected}")  # CMake wraps an error's words
  add_test(NAME table-${name}
    COMMAND ${CMAKE_COMMAND} -DTOP=${PROJECT_SOURCE_DIR} -DREADER=${reader} "-DTEXT=${text}"
      -DFILE=${CMAKE_CURRENT_BINARY_DIR}/table-rejects/${name}.txt -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/CheckTableRejects.cmake)
  set_tests_properties(table-${name} PROPERTIES PASS_REGULAR_EXPRESSION "${expected}" LABELS tables)
endforeach()

# The host check's manual page names each native's line as the report writes it, once each, and writes its
# options' dashes as minus signs.
if(TARGET dravel-host-check)
  set(manual_natives "")
  foreach(name IN LISTS DRAVEL_NATIVES)
    string(REPLACE " " ", " keys "${DRAVEL_NATIVE_${name}_KEY_WORDS}")
    list(APPEND manual_natives "${name}|${DRAVEL_NATIVE_${name}_OPTION}|${keys}")
  endforeach()
  list(JOIN manual_natives "@" manual_natives)
  add_test(NAME manual-page COMMAND ${CMAKE_COMMAND} "-DNATIVES=${manual_natives}"
    -DPAGE=${PROJECT_BINARY_DIR}/package-doc/dravel-host-check.1.gz -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/CheckManualPage.cmake)
endif()
