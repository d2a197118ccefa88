# What makes two builds of one commit give the same files, bit for bit, wherever and whenever they are made:
# - SOURCE_DATE_EPOCH: the caller's, or else the time of the source tree's last commit; every time stamp
#   that goes into a file (the changelogs, the jar's entries, the archives of the packages, RPM's build time)
#   is this one;
# - the source and build folders are mapped to fixed names in everything compiled, debug information
#   included, so that neither they nor the build-id, a hash of the file, depend on where the build ran;
# - the packages' modes are 0755 and 0644 whatever the umask (cmake/CPackStagedModes.cmake for their files,
#   cmake/CPackPackaged.cmake for a .deb's).
# CPack gives the archives' entries, from its project file (cmake/CPackProject.cmake), the time; it records the
# builder as the owner of a .deb's, a .tar.gz's and a .zip's entries, so cmake/CPackPackaged.cmake packs those
# again (owner root; in a .zip, none) and writes SHA256SUMS beside the packages.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(DRAVEL_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
  find_package(Git QUIET)
  set(DRAVEL_SOURCE_DATE_EPOCH "")
  if(Git_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE DRAVEL_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(NOT DRAVEL_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    message(WARNING "No git history in ${PROJECT_SOURCE_DIR} and no SOURCE_DATE_EPOCH: the packages carry the "
      "time of this configure and are not reproducible")
    string(TIMESTAMP DRAVEL_SOURCE_DATE_EPOCH "%s" UTC)
  endif()
  # string(TIMESTAMP) in this configure reads it from the environment.
  set(ENV{SOURCE_DATE_EPOCH} ${DRAVEL_SOURCE_DATE_EPOCH})
endif()

# The folders as __FILE__ and the debug information name them: the source folder ".", as Debian's builds map it,
# the build folder "build". Its mapping comes last, so that it wins where the build folder lies inside the
# source folder. In a tree of RPM packages the debug information names the source folder by a link to it in the
# build folder (DRAVEL_RPM_DEBUG_SOURCES), whose path is longer than /usr/src/debug/dravel/src_0 whatever the
# folders' lengths: rpm's debugedit rewrites it to that path in place, and can only shorten a path.
set(source_maps -ffile-prefix-map=${PROJECT_SOURCE_DIR}=.)
if(DRAVEL_PACKAGE_FORMAT STREQUAL "RPM")
  set(DRAVEL_RPM_DEBUG_SOURCES ${PROJECT_BINARY_DIR}/the-source-folder-as-the-debug-information-names-it)
  file(CREATE_LINK ${PROJECT_SOURCE_DIR} ${DRAVEL_RPM_DEBUG_SOURCES} SYMBOLIC)
  set(source_maps -fmacro-prefix-map=${PROJECT_SOURCE_DIR}=. -fdebug-prefix-map=${PROJECT_SOURCE_DIR}=${DRAVEL_RPM_DEBUG_SOURCES})
endif()
if(NOT MSVC)  # GCC's and clang's options; MSVC's build is not packaged here
  add_compile_options(${source_maps} -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
endif()

# jar would stamp each entry with its file's time, in the local time zone.
string(TIMESTAMP jar_date "%Y-%m-%dT%H:%M:%SZ" UTC)
set(Java_JAR_EXECUTABLE ${PROJECT_SOURCE_DIR}/cmake/dated-jar.sh ${Java_JAR_EXECUTABLE} ${jar_date})

set(folder_permissions OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${folder_permissions})
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${folder_permissions})
set(CPACK_DRAVEL_SOURCE_DATE_EPOCH ${DRAVEL_SOURCE_DATE_EPOCH})
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/CPackProject.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/CPackStagedModes.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/CPackPackaged.cmake)
