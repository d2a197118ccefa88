# What is installed, and the packages made of it (make package, CPack): the runtime package libdravel1 (the
# library, named after its SONAME, with the stand-in in a stand-in build, and dravel-host-check), the
# development package libdravel-dev (headers, the libDravel.so link, the CMake package for other host
# modules: find_package(Dravel CONFIG), Dravel::Dravel, <TovShared.h>), the debug symbols of the runtime
# package as libdravel1-dbgsym (its installed files are stripped; gdb finds their symbols by build-id), and
# a .tar.gz of the same install tree.
include(CMakePackageConfigHelpers)

target_include_directories(Dravel INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
install(TARGETS Dravel EXPORT DravelTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT development)
if(DRAVEL_HOST_IS_STANDIN)
  # The stand-in that this build's libDravel.so links against.
  install(TARGETS TovHost EXPORT DravelTargets LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/shared/TovShared.h ${PROJECT_SOURCE_DIR}/shared/DravelExport.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development)
set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Dravel)
install(EXPORT DravelTargets NAMESPACE Dravel:: DESTINATION ${package_dir} COMPONENT development)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/DravelConfig.cmake.in
  ${PROJECT_BINARY_DIR}/DravelConfig.cmake INSTALL_DESTINATION ${package_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/DravelConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/DravelConfig.cmake ${PROJECT_BINARY_DIR}/DravelConfigVersion.cmake
  DESTINATION ${package_dir} COMPONENT development)

# Debian's packages, named as its policy for shared libraries asks.
set(runtime_package libdravel${PROJECT_VERSION_MAJOR})
set(development_package libdravel-dev)

# Each package's copyright file and changelog, where Debian's policy wants them.
string(TIMESTAMP changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
foreach(component runtime development)
  set(package ${${component}_package})
  set(doc ${PROJECT_BINARY_DIR}/package-doc/${package})
  configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in ${doc}/changelog @ONLY)
  execute_process(COMMAND gzip -9nf ${doc}/changelog RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip failed on ${doc}/changelog")
  endif()
  install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/copyright ${doc}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component})
endforeach()
# ldconfig runs when the runtime package comes or goes.
file(WRITE ${PROJECT_BINARY_DIR}/package-doc/triggers "activate-noawait ldconfig\n")

set(CPACK_PACKAGE_NAME dravel)
set(CPACK_PACKAGE_VENDOR "The Dravel developers")
set(CPACK_PACKAGE_CONTACT "Dravel developers <dravel@corvane.com>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/CPackOptions.cmake)
set(CPACK_COMPONENTS_ALL runtime development)
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)  # the .tar.gz holds the whole install tree
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)  # only the runtime package has libraries
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${runtime_package})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${PROJECT_BINARY_DIR}/package-doc/triggers)
set(CPACK_DEBIAN_RUNTIME_DEBUGINFO_PACKAGE ON)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME ${development_package})
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS runtime)
# A summary line, then the extended description, in lines that fit Debian's 80 columns.
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION "native bridge of the broker's JDBC nodes to the host's services
libDravel is loaded into the JVM of the broker's native host process.
It implements the natives of com.corvane.broker.jdbcnodes.JDBCParameters,
through which the JDBC nodes get database credentials and named external
resource data from the host, and it exports the reference-count base
TovShared. This package holds the library and dravel-host-check, which
checks a host before a deployment.")
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION "native bridge of the broker's JDBC nodes (development files)
libDravel is loaded into the JVM of the broker's native host process and
exports the reference-count base TovShared for other modules of the host.
This package holds the header TovShared.h, the libDravel.so link and the
CMake package Dravel.")
include(CPack)
