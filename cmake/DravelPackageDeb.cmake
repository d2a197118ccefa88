# Debian's packages of the components, named and split as its policy for shared libraries asks:
# libdravel<major> (the runtime, Multi-Arch: same, ldconfig by trigger, shlibs), libdravel-dev (Multi-Arch: same),
# dravel-host-check (it starts a JVM, so it depends on a Java runtime), and -dbgsym packages of the stripped ones.
# Each holds its copyright file (Debian's machine-readable format) and changelog.
set(development_package libdravel-dev)
set(hostcheck_package dravel-host-check)

string(TIMESTAMP changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)  # SOURCE_DATE_EPOCH, when set
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/copyright ${PROJECT_BINARY_DIR}/package-doc/copyright @ONLY)
foreach(component runtime development hostcheck)
  set(package ${${component}_package})
  set(doc ${PROJECT_BINARY_DIR}/package-doc/${package})
  configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in ${doc}/changelog @ONLY)
  dravel_gzip(${doc}/changelog)
  install(FILES ${PROJECT_BINARY_DIR}/package-doc/copyright ${doc}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component})
  string(TOUPPER ${component} upper)
  set(CPACK_DEBIAN_${upper}_PACKAGE_NAME ${package})
endforeach()
# lintian's overrides, each with its reason. A deployment build's run path names the broker's folders for the
# host's libraries, which no package provides.
set(overrides ${PROJECT_BINARY_DIR}/package-doc/lintian)
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/runtime.lintian-overrides.in ${overrides}/${runtime_package} @ONLY)
install(FILES ${overrides}/${runtime_package} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
  COMPONENT runtime)
if(DRAVEL_HOST_RUNPATH)
  file(WRITE ${overrides}/${hostcheck_package} "")
  foreach(component runtime hostcheck)
    set(package ${${component}_package})
    file(APPEND ${overrides}/${package} "# The host's libraries are the broker's, where DRAVEL_HOST_RUNPATH says.\n"
      "${package}: custom-library-search-path RUNPATH *\n")
  endforeach()
  install(FILES ${overrides}/${hostcheck_package} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
    COMPONENT hostcheck)
endif()

# The runtime's control files: shlibs of our own, since CPack's would pin every dependent to this exact
# version; the ldconfig trigger; and maintainer scripts that do nothing, so that CPack adds none of its own
# calling ldconfig besides the trigger.
set(control ${PROJECT_BINARY_DIR}/package-control)
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/shlibs.in ${control}/shlibs @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/triggers ${control}/triggers COPYONLY)
foreach(script postinst postrm)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/no-op.sh ${control}/${script} COPYONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endforeach()
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${control}/shlibs ${control}/triggers ${control}/postinst
  ${control}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_VERSION ${package_version})
# The target's architecture: CPack would take the build machine's, from dpkg.
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${DEBIAN_TARGET_ARCH})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${DRAVEL_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Where dpkg-shlibdeps finds the libraries that this build's programs need but no package provides: the
# bridge of this build, and the host's libraries where the build machine has them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_LIBRARY_OUTPUT_DIRECTORY})
foreach(library IN LISTS dravel_host_libraries)
  get_filename_component(folder ${library} DIRECTORY)
  list(APPEND CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${folder})
endforeach()
# A cross build's target libraries are in the cross compiler's folder. Its packages' shlibs name the target's
# packages as libc6:arm64 or libgcc-s1-arm64-cross, say; cmake/repack-deb.sh names them as the target's own.
if(CMAKE_CROSSCOMPILING)
  foreach(root IN LISTS CMAKE_FIND_ROOT_PATH)
    list(APPEND CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${root}/lib)
  endforeach()
  set(CPACK_DRAVEL_CROSS_ARCH ${DEBIAN_TARGET_ARCH})
endif()
list(REMOVE_DUPLICATES CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_RUNTIME_DEBUGINFO_PACKAGE ON)
set(CPACK_DEBIAN_HOSTCHECK_DEBUGINFO_PACKAGE ON)
# CMake 3.25 has no setting for the Multi-Arch field; it goes in after the section, on a line of its own.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION "libs\nMulti-Arch: same")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION "libdevel\nMulti-Arch: same")
set(CPACK_DEBIAN_HOSTCHECK_PACKAGE_SECTION utils)
# The check starts, by default, the JVM of the JDK it was built with: on Debian, OpenJDK 17's.
set(CPACK_DEBIAN_HOSTCHECK_PACKAGE_DEPENDS "openjdk-17-jre-headless | java17-runtime-headless")
