# What is installed, by component, and the packages made of it (make package, or the package target of any
# build, by CPack). The components, and the packages they make, split as distributions split a shared library:
#   runtime      libDravel.so.1 and its JNI name (with the stand-in, in a stand-in build): only what a later
#                major version, with another SONAME, would not clash with;
#   development  the headers, the libDravel.so link for the linker, the CMake package (Dravel::Dravel);
#   hostcheck    dravel-host-check and its manual page;
# and the debug information of the stripped runtime and host check, found by build-id. The layout
# (cmake/DravelLayout.cmake) picks the format: .deb, .rpm, a .tar.gz of the whole install tree, or on Windows
# a .zip of the runtime.
#
# A deployment build's packages hold nothing of the host and depend on no package for it: the host's libraries
# belong to the broker. A stand-in build's packages say in their version and descriptions that they are not
# for deployment.
include(CMakePackageConfigHelpers)

set(DRAVEL_PACKAGE_MAINTAINER "Dravel developers <dravel@corvane.com>" CACHE STRING
  "The packages' maintainer, as \"Name <address>\"")
# Packages made against libDravel.so depend on at least the version whose ABI the baseline records.
file(STRINGS ${DRAVEL_ABI_BASELINE}.version DRAVEL_ABI_VERSION LIMIT_COUNT 1)

# The library, its SONAME link, and its JNI name where the layout's JVMs look. On Windows the DLL is a RUNTIME
# file of the target and its import library an ARCHIVE one.
target_include_directories(Dravel INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
install(TARGETS Dravel EXPORT DravelTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} PERMISSIONS ${DRAVEL_LIBRARY_PERMISSIONS}
    COMPONENT runtime NAMELINK_COMPONENT development
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
if(DRAVEL_INSTALL_JNIDIR)
  file(RELATIVE_PATH soname_file /${DRAVEL_INSTALL_JNIDIR} /${CMAKE_INSTALL_LIBDIR}/libDravel.so.${PROJECT_VERSION_MAJOR})
  set(jni_link ${PROJECT_BINARY_DIR}/jni-name/libDravel.so)
  file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/jni-name)
  file(CREATE_LINK ${soname_file} ${jni_link} SYMBOLIC)
  install(FILES ${jni_link} DESTINATION ${DRAVEL_INSTALL_JNIDIR} COMPONENT runtime)
endif()
if(DRAVEL_HOST_IS_STANDIN)
  install(TARGETS TovHost LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/${DRAVEL_STANDIN_SUBDIR}
    PERMISSIONS ${DRAVEL_LIBRARY_PERMISSIONS} COMPONENT runtime
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
endif()

# The CMake package for other host modules: Dravel::Dravel only.
install(FILES ${PROJECT_SOURCE_DIR}/shared/TovShared.h ${PROJECT_SOURCE_DIR}/shared/DravelExport.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development)
set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Dravel)
install(EXPORT DravelTargets NAMESPACE Dravel:: DESTINATION ${package_dir} COMPONENT development)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/DravelConfig.cmake.in
  ${PROJECT_BINARY_DIR}/DravelConfig.cmake INSTALL_DESTINATION ${package_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/DravelConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/DravelConfig.cmake ${PROJECT_BINARY_DIR}/DravelConfigVersion.cmake
  DESTINATION ${package_dir} COMPONENT development)

# Gzipped as Debian's policy asks for manual pages and changelogs, reproducibly (no name, no time stamp).
function(dravel_gzip file)
  execute_process(COMMAND gzip -9nf ${file} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip failed on ${file}")
  endif()
endfunction()

# README's sections for the operator, installed with the host check (below); its manual page names them.
set(operator_readme_folder ${CMAKE_INSTALL_DATAROOTDIR}/doc/dravel-host-check)
set(DRAVEL_OPERATOR_README ${CMAKE_INSTALL_PREFIX}/${operator_readme_folder}/README.md)

# The host check's manual page, where the host check is built (not on Windows).
if(TARGET dravel-host-check)
  set(manual ${PROJECT_BINARY_DIR}/package-doc/dravel-host-check.1)
  # What configure knows now; each native's option, in the synopsis, the description and the options, when the
  # page is made (hostcheck/manual/).
  foreach(part SYNOPSIS PASSES NATIVE_OPTIONS)
    set(DRAVEL_CHECK_${part} "@DRAVEL_CHECK_${part}@")
  endforeach()
  configure_file(${PROJECT_SOURCE_DIR}/hostcheck/dravel-host-check.1.in ${manual}.in @ONLY)
  add_custom_command(OUTPUT ${manual}.gz
    COMMAND ${CMAKE_COMMAND} "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}"
      -DPROGRAM=$<TARGET_FILE:dravel-manual-natives> -DPAGE=${manual}.in -DOUTPUT=${manual}
      -P ${PROJECT_SOURCE_DIR}/hostcheck/manual/ManualPage.cmake
    DEPENDS dravel-manual-natives ${manual}.in ${PROJECT_SOURCE_DIR}/hostcheck/manual/ManualPage.cmake
    COMMENT "Making the host check's manual page" VERBATIM)
  add_custom_target(dravel-host-check-manual ALL DEPENDS ${manual}.gz)
  install(FILES ${manual}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT hostcheck)
endif()

# README's sections for the operator, which the manual page and the check's messages point to, in the host
# check's documentation folder: taken from README.md at configure, never written twice.
set(readme ${PROJECT_SOURCE_DIR}/README.md)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${readme})
file(READ ${readme} text)
set(operator_readme "# Dravel\n\nFrom Dravel's README: deploying against the broker's host, and installing on a broker machine.\n")
foreach(section "Deploying against the broker's host" "Installing on a broker machine")
  string(FIND "${text}" "\n## ${section}\n" start)
  if(start LESS 0)
    message(FATAL_ERROR "README.md has no section \"## ${section}\", which the host check's package holds")
  endif()
  string(SUBSTRING "${text}" ${start} -1 rest)
  string(SUBSTRING "${rest}" 1 -1 rest)
  string(FIND "${rest}" "\n## " end)
  string(SUBSTRING "${rest}" 0 ${end} rest)
  string(APPEND operator_readme "\n${rest}\n")
endforeach()
file(WRITE ${PROJECT_BINARY_DIR}/package-doc/README.md "${operator_readme}")
if(TARGET dravel-host-check)
  install(FILES ${PROJECT_BINARY_DIR}/package-doc/README.md DESTINATION ${operator_readme_folder} COMPONENT hostcheck)
endif()

# The runtime package is named after the SONAME, in both families, so that another major version installs
# beside it.
set(runtime_package libdravel${PROJECT_VERSION_MAJOR})

# The version the packages carry, and what their descriptions end with.
set(package_version ${PROJECT_VERSION})
set(package_abi_version ${DRAVEL_ABI_VERSION})
set(package_warning "")
if(DRAVEL_HOST_IS_STANDIN)
  # "~" sorts before the release: a real 1.0.0 replaces it, and nothing that needs 1.0.0 takes it.
  set(package_version ${PROJECT_VERSION}~standin)
  set(package_abi_version ${DRAVEL_ABI_VERSION}~standin)
  set(package_warning "\n.\nBUILT AGAINST THE STAND-IN HOST, for tests: not for deployment.")
endif()

# A summary line, then the extended description, in lines that fit Debian's 80 columns.
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION "${DRAVEL_DESCRIPTION_Dravel}
libDravel is loaded into the JVM of the broker's native host process.
It implements the natives of com.corvane.broker.jdbcnodes.JDBCParameters,
through which the JDBC nodes get database credentials and named external
resource data from the host, and it exports the reference-count base
TovShared for other modules of the host.${package_warning}")
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION "native bridge of the broker's JDBC nodes (development files)
libDravel exports the reference-count base TovShared for other modules of
the broker's host. This package holds the header TovShared.h, the
libDravel.so link and the CMake package Dravel.${package_warning}")
set(CPACK_COMPONENT_HOSTCHECK_DESCRIPTION "check of a broker's host before libDravel is deployed
dravel-host-check starts a JVM and checks, on the broker's machine, that the
host provides what libDravel relies on and that libDravel answers as the
host does.${package_warning}")
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS runtime)
set(CPACK_COMPONENT_HOSTCHECK_DEPENDS runtime)
set(CPACK_COMPONENTS_ALL runtime development hostcheck)

set(CPACK_PACKAGE_NAME dravel)
set(CPACK_PACKAGE_VENDOR ${DRAVEL_VENDOR})
set(CPACK_PACKAGE_CONTACT ${DRAVEL_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# packages/ holds the packages of the last run and their SHA256SUMS, nothing else: CPack stages them in a folder
# of its own (CPACK_PACKAGE_DIRECTORY), and each run first removes what an earlier one left in packages/
# (cmake/CPackProject.cmake).
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package-staging)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR}/packages)
set(CPACK_GENERATOR ${DRAVEL_PACKAGE_FORMAT})

if(DRAVEL_PACKAGE_FORMAT STREQUAL "DEB")
  include(DravelPackageDeb)
elseif(DRAVEL_PACKAGE_FORMAT STREQUAL "RPM")
  include(DravelPackageRpm)
elseif(DRAVEL_PACKAGE_FORMAT STREQUAL "TGZ")
  set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)  # the whole install tree, as cmake --install makes it
  set(CPACK_STRIP_FILES ON)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/dravel COMPONENT runtime)
  string(REPLACE "~" "-" CPACK_PACKAGE_FILE_NAME "dravel-${package_version}-${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}")
elseif(DRAVEL_PACKAGE_FORMAT STREQUAL "ZIP")
  include(DravelPackageZip)
else()
  message(FATAL_ERROR "DRAVEL_PACKAGE_FORMAT must be DEB, RPM, TGZ or ZIP, not ${DRAVEL_PACKAGE_FORMAT}")
endif()
include(CPack)
