# RPM packages of the components: libdravel<major> (the runtime, as SUSE's policy for shared libraries names
# it; ldconfig runs as it comes and goes),
# dravel-devel and dravel-host-check. They are not signed: signing belongs to a release, with a key that no
# build holds.
set(CPACK_RPM_COMPONENT_INSTALL ON)
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_LICENSE Apache-2.0)
set(CPACK_RPM_PACKAGE_URL "https://corvane.com/dravel")
set(CPACK_RPM_PACKAGE_GROUP "System Environment/Libraries")
set(CPACK_RPM_RUNTIME_PACKAGE_NAME ${runtime_package})
set(CPACK_RPM_DEVELOPMENT_PACKAGE_NAME dravel-devel)
set(CPACK_RPM_HOSTCHECK_PACKAGE_NAME dravel-host-check)
set(CPACK_RPM_DEVELOPMENT_PACKAGE_GROUP "Development/Libraries")
set(CPACK_RPM_HOSTCHECK_PACKAGE_GROUP "Applications/System")
set(CPACK_RPM_RUNTIME_POST_INSTALL_SCRIPT_FILE ${PROJECT_SOURCE_DIR}/cmake/rpm/ldconfig.sh)
set(CPACK_RPM_RUNTIME_POST_UNINSTALL_SCRIPT_FILE ${PROJECT_SOURCE_DIR}/cmake/rpm/ldconfig.sh)
# Stripped, without -debuginfo packages for now: CPack 3.25's debuginfo spec puts the packager after the
# preamble, and rpmlint finds its debuginfo package to hold no binary.
set(CPACK_STRIP_FILES ON)
# A stand-in build is release 0.standin, below any release of the same version.
if(DRAVEL_HOST_IS_STANDIN)
  set(CPACK_RPM_PACKAGE_RELEASE 0.standin)
else()
  set(CPACK_RPM_PACKAGE_RELEASE 1)
endif()
# CPack turns no component dependency into a Requires of its own. The check starts a JVM.
set(runtime_requirement "${runtime_package} = ${PROJECT_VERSION}-${CPACK_RPM_PACKAGE_RELEASE}")
set(CPACK_RPM_DEVELOPMENT_PACKAGE_REQUIRES "${runtime_requirement}")
set(CPACK_RPM_HOSTCHECK_PACKAGE_REQUIRES "${runtime_requirement}, java-17-openjdk-headless")
# The folders that the packages share with the system are not theirs.
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION /usr/lib64/cmake /usr/share/man /usr/share/man/man1
  /usr/share/licenses)
# The licence goes in every package but the runtime, which holds only its library folder's files (its
# header names the licence).
foreach(component development hostcheck)
  string(TOUPPER ${component} upper)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/licenses/${CPACK_RPM_${upper}_PACKAGE_NAME}
    COMPONENT ${component})
endforeach()
# Shared libraries carry the SysV hash table besides GNU's, as these families' tools expect.
target_link_options(Dravel PRIVATE -Wl,--hash-style=both)
if(DRAVEL_HOST_IS_STANDIN)
  target_link_options(TovHost PRIVATE -Wl,--hash-style=both)
endif()

# The host's libraries are the broker's, and no package provides them: nothing requires them by name.
set(requires_exclude "")
foreach(library IN LISTS dravel_host_libraries)
  execute_process(COMMAND ${CMAKE_READELF} -d ${library} OUTPUT_VARIABLE dynamic)
  if(dynamic MATCHES "\\(SONAME\\)[^[]*\\[([^]]+)\\]")
    string(REPLACE "." "\\\\." soname "${CMAKE_MATCH_1}")
    list(APPEND requires_exclude "^${soname}")
  endif()
endforeach()
if(DRAVEL_HOST_IS_STANDIN)
  list(APPEND requires_exclude "^libTovHost\\\\.so")
endif()
list(JOIN requires_exclude "|" requires_exclude)
# No /usr/lib/.build-id links in the packages themselves: the debug information has its own.
set(CPACK_RPM_SPEC_MORE_DEFINE "%define packager ${DRAVEL_PACKAGE_MAINTAINER}\n%define _build_id_links none")
if(requires_exclude)
  string(APPEND CPACK_RPM_SPEC_MORE_DEFINE "\n%global __requires_exclude ${requires_exclude}")
endif()
