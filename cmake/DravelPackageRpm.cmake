# RPM packages of the components: libdravel<major> (the runtime, as SUSE's policy for shared libraries names
# it; ldconfig runs as it comes and goes),
# dravel-devel and dravel-host-check. They are not signed: signing belongs to a release, with a key that no
# build holds.
set(CPACK_RPM_COMPONENT_INSTALL ON)
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
# The target's architecture, as RPM names it (x86_64, aarch64, s390x, ppc64le): CPack would take the build
# machine's, from uname.
set(CPACK_RPM_PACKAGE_ARCHITECTURE ${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_RPM_PACKAGE_LICENSE ${DRAVEL_LICENSE})
set(CPACK_RPM_PACKAGE_URL "https://corvane.com/dravel")
set(CPACK_RPM_PACKAGE_GROUP "System Environment/Libraries")
# The packager, in the preamble of every spec CPack writes (CPack 3.25 has no setting for it, and its debuginfo
# spec puts CPACK_RPM_SPEC_MORE_DEFINE past the preamble, too late for a %packager macro).
set(CPACK_RPM_PACKAGE_VENDOR "${CPACK_PACKAGE_VENDOR}\nPackager: ${DRAVEL_PACKAGE_MAINTAINER}")
set(CPACK_RPM_RUNTIME_PACKAGE_NAME ${runtime_package})
set(CPACK_RPM_DEVELOPMENT_PACKAGE_NAME dravel-devel)
set(CPACK_RPM_HOSTCHECK_PACKAGE_NAME dravel-host-check)
set(CPACK_RPM_DEVELOPMENT_PACKAGE_GROUP "Development/Libraries")
set(CPACK_RPM_HOSTCHECK_PACKAGE_GROUP "Applications/System")
set(CPACK_RPM_RUNTIME_POST_INSTALL_SCRIPT_FILE ${PROJECT_SOURCE_DIR}/cmake/rpm/ldconfig.sh)
set(CPACK_RPM_RUNTIME_POST_UNINSTALL_SCRIPT_FILE ${PROJECT_SOURCE_DIR}/cmake/rpm/ldconfig.sh)
# Each package's summary and description: the description's first line, capitalized as these families write
# a summary, and the rest, its "." lines blank.
foreach(component runtime development hostcheck)
  string(TOUPPER ${component} upper)
  string(FIND "${CPACK_COMPONENT_${upper}_DESCRIPTION}" "\n" end)
  string(SUBSTRING "${CPACK_COMPONENT_${upper}_DESCRIPTION}" 0 1 first)
  string(TOUPPER "${first}" first)
  math(EXPR length "${end} - 1")
  string(SUBSTRING "${CPACK_COMPONENT_${upper}_DESCRIPTION}" 1 ${length} rest)
  set(CPACK_RPM_${upper}_PACKAGE_SUMMARY "${first}${rest}")
  math(EXPR end "${end} + 1")
  string(SUBSTRING "${CPACK_COMPONENT_${upper}_DESCRIPTION}" ${end} -1 description)
  string(REPLACE "\n.\n" "\n\n" CPACK_RPM_${upper}_PACKAGE_DESCRIPTION "${description}")
endforeach()
# The -debuginfo packages of the runtime and the host check, with the sources, under /usr/src/debug/dravel/src_0:
# CPack has rpm's debugedit write that path in place of the source folder's, as the debug information names it
# (cmake/DravelReproducible.cmake), and copies from there the sources it names.
set(CPACK_RPM_BUILD_SOURCE_DIRS_PREFIX /usr/src/debug/dravel)
set(CPACK_BUILD_SOURCE_DIRS ${DRAVEL_RPM_DEBUG_SOURCES})
set(CPACK_RPM_RUNTIME_DEBUGINFO_PACKAGE ON)
set(CPACK_RPM_HOSTCHECK_DEBUGINFO_PACKAGE ON)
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
  /usr/share/licenses /usr/share/doc)
# The licence goes in every package, in a folder of the package's name (another major version's has its own).
# It is marked as the licence (%license), as rpm's own packages mark theirs.
foreach(component runtime development hostcheck)
  string(TOUPPER ${component} upper)
  set(licenses ${CMAKE_INSTALL_DATAROOTDIR}/licenses/${CPACK_RPM_${upper}_PACKAGE_NAME})
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${licenses} COMPONENT ${component})
  set(CPACK_RPM_${upper}_USER_FILELIST "%license ${CMAKE_INSTALL_PREFIX}/${licenses}/LICENSE")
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
# No /usr/lib/.build-id links in the packages themselves: the debug information has its own. Shared libraries
# stay executable, as these families' rpmlint wants them (rpm's brp-elfperms would take the bits away).
set(CPACK_RPM_SPEC_MORE_DEFINE "%define _build_id_links none\n%global __brp_elfperms %{nil}")
# The header's build time and the files' times are SOURCE_DATE_EPOCH, the build host a fixed name.
string(APPEND CPACK_RPM_SPEC_MORE_DEFINE "\n%define use_source_date_epoch_as_buildtime 1"
  "\n%define clamp_mtime_to_source_date_epoch 1\n%define _buildhost reproducible")
if(requires_exclude)
  string(APPEND CPACK_RPM_SPEC_MORE_DEFINE "\n%global __requires_exclude ${requires_exclude}")
endif()
