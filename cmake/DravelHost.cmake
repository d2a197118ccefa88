# The host that the bridge is built for, resolved into one interface target, dravel-host: its headers, its
# libraries, libstdc++'s ABI and where the libraries are found at run time. The default is the stand-in host
# (host/ and libTovHost.so, built here); a deployment names the broker's own headers and libraries. Whatever
# builds against the host links dravel-host and names nothing else of it.
set(DRAVEL_HOST_INCLUDE_DIR "" CACHE PATH
  "The host's own headers; empty builds and uses the stand-in host (host/ and libTovHost.so)")
set(DRAVEL_HOST_LIBRARIES "" CACHE STRING
  "The host's libraries that the bridge links against: paths, or names found in DRAVEL_HOST_RUNPATH and the system's folders")
option(DRAVEL_HOST_CXX11_ABI "The host was built with libstdc++'s new (C++11) ABI; OFF for the old one" ON)
set(DRAVEL_HOST_RUNPATH "" CACHE STRING "Folders where the host's libraries are found at run time, after $ORIGIN")

if(NOT DRAVEL_HOST_INCLUDE_DIR STREQUAL "" AND DRAVEL_HOST_LIBRARIES STREQUAL "")
  message(FATAL_ERROR "DRAVEL_HOST_INCLUDE_DIR is set but DRAVEL_HOST_LIBRARIES is empty: a host is its headers and its libraries")
endif()
if(DRAVEL_HOST_INCLUDE_DIR STREQUAL "" AND NOT DRAVEL_HOST_LIBRARIES STREQUAL "")
  message(FATAL_ERROR "DRAVEL_HOST_LIBRARIES is set but DRAVEL_HOST_INCLUDE_DIR is empty: the bridge must be compiled "
    "against the headers of the host it links, never against the stand-in's")
endif()

set(DRAVEL_HOST_IS_STANDIN OFF)
if(DRAVEL_HOST_INCLUDE_DIR STREQUAL "")
  set(DRAVEL_HOST_IS_STANDIN ON)
endif()

if(DRAVEL_HOST_CXX11_ABI)
  set(dravel_host_abi _GLIBCXX_USE_CXX11_ABI=1)
else()
  set(dravel_host_abi _GLIBCXX_USE_CXX11_ABI=0)
endif()

add_library(dravel-host INTERFACE)
target_compile_definitions(dravel-host INTERFACE ${dravel_host_abi})
# A missing host operation shows when the library is loaded, naming the symbol, not at its first call (a PE
# loader binds every import at load time anyway).
if(NOT WIN32)
  target_link_options(dravel-host INTERFACE -Wl,-z,now)
endif()

# dravel_check_runpath(NAME ENTRIES): every entry of ENTRIES, a list that goes into RUNPATH and that NAME names,
# is an absolute folder or one relative to $ORIGIN. The loader takes an empty entry, or a relative one, relative to
# the current folder, so that whatever folder the program is started in could supply the host's libraries; a
# leading '~' is such a relative entry (the shell does not expand it inside -D...=, CMake's IS_ABSOLUTE takes it
# for absolute). A ':' would split an entry into two; a newline or another control character is no folder's.
function(dravel_check_runpath name entries)
  string(ASCII 1 first)
  string(ASCII 31 last)
  string(ASCII 127 delete)
  set(controls "[${first}-${last}${delete}]")
  foreach(entry IN LISTS entries)
    if(entry STREQUAL "")
      message(FATAL_ERROR "${name} (${entries}) has an empty entry, which the loader takes for the current folder: "
        "list the folders, separated by ';', with none empty")
    elseif(entry MATCHES "${controls}")
      string(REGEX REPLACE "${controls}" "?" shown "${entry}")
      message(FATAL_ERROR "${name} entry '${shown}' holds a newline or another control character (shown as '?'): "
        "give each folder on its own, separated by ';'")
    elseif(entry MATCHES ":")
      message(FATAL_ERROR "${name} entry '${entry}' holds a ':': separate folders by ';' (a ':' at an end would "
        "make an empty entry, which the loader takes for the current folder)")
    elseif(entry MATCHES "^~")
      message(FATAL_ERROR "${name} entry '${entry}' starts with '~', which neither CMake nor the loader expands: "
        "the loader would look in a folder named '~' below the current one; give the absolute folder")
    elseif(NOT IS_ABSOLUTE "${entry}" AND NOT entry MATCHES "^\\$ORIGIN(/|$)")
      message(FATAL_ERROR "${name} entry '${entry}' is relative, and the loader would take it relative to the "
        "current folder: give an absolute folder, or one that starts with $ORIGIN")
    endif()
  endforeach()
endfunction()
dravel_check_runpath(DRAVEL_HOST_RUNPATH "${DRAVEL_HOST_RUNPATH}")
dravel_check_runpath(CMAKE_INSTALL_RPATH "${CMAKE_INSTALL_RPATH}")

# Where a target of ours finds its libraries at run time: first our own folders (relative to $ORIGIN) and, in a
# stand-in build, the stand-in's folder below each, then the host's folders, then whatever a packager set in
# CMAKE_INSTALL_RPATH; the same in the build tree and once installed.
function(dravel_use_host_runpath target own_folders)
  dravel_check_runpath("${target}'s own run path folders" "${own_folders}")
  set(runpath ${own_folders})
  if(DRAVEL_HOST_IS_STANDIN)
    foreach(folder IN LISTS own_folders)
      list(APPEND runpath ${folder}/${DRAVEL_STANDIN_SUBDIR})
    endforeach()
  endif()
  list(APPEND runpath ${DRAVEL_HOST_RUNPATH} ${CMAKE_INSTALL_RPATH})
  set_target_properties(${target} PROPERTIES BUILD_WITH_INSTALL_RPATH ON INSTALL_RPATH "${runpath}")
endfunction()

# The host link check: calls every host operation that the bridge calls (a test holds it to that), each native's
# through the bridge's host lookups (bridge/HostLookups.h). Configure links it against a deployment's host;
# built here too, for that test.
include(DravelNatives)
set(DRAVEL_HOST_LINK_CHECK ${PROJECT_SOURCE_DIR}/cmake/HostLinkCheck.cpp)
set(dravel_link_check_includes ${PROJECT_SOURCE_DIR}/bridge)
add_library(dravel-host-link-check OBJECT ${DRAVEL_HOST_LINK_CHECK})
target_include_directories(dravel-host-link-check PRIVATE ${dravel_link_check_includes})
target_link_libraries(dravel-host-link-check PRIVATE dravel-host JNI::JNI)

if(DRAVEL_HOST_IS_STANDIN)
  add_subdirectory(${PROJECT_SOURCE_DIR}/standin ${PROJECT_BINARY_DIR}/standin)
  target_compile_definitions(TovHost PUBLIC ${dravel_host_abi})
  target_link_libraries(dravel-host INTERFACE TovHost)
  set(DRAVEL_HOST_LIBRARY_FILES $<TARGET_FILE:TovHost>)
  return()
endif()

if(NOT EXISTS ${DRAVEL_HOST_INCLUDE_DIR}/TovWstring.h)
  message(FATAL_ERROR "DRAVEL_HOST_INCLUDE_DIR (${DRAVEL_HOST_INCLUDE_DIR}) has no TovWstring.h: the bridge includes "
    "TovWstring.h, java_lang_String.h, TovStartParameters.h, TovThreadManager.h and TovConfigurableServices.h")
endif()

# Each library as a path: a name is looked up where it will be found at run time, then in the system's folders.
set(dravel_host_libraries "")
foreach(library IN LISTS DRAVEL_HOST_LIBRARIES)
  if(IS_ABSOLUTE ${library})
    if(NOT EXISTS ${library})
      message(FATAL_ERROR "host library ${library} does not exist")
    endif()
    list(APPEND dravel_host_libraries ${library})
  else()
    unset(found)
    find_library(found NAMES ${library} HINTS ${DRAVEL_HOST_RUNPATH} NO_CACHE)
    if(NOT found)
      message(FATAL_ERROR "host library ${library} not found in DRAVEL_HOST_RUNPATH (${DRAVEL_HOST_RUNPATH}) "
        "or the system's folders; name it by its path")
    endif()
    list(APPEND dravel_host_libraries ${found})
  endif()
endforeach()

# dravel_unreached(RESULT LIBRARIES ORIGIN): the folders of LIBRARIES that the loader would not search for them
# at run time, $ORIGIN being the folder ORIGIN: in no entry of DRAVEL_HOST_RUNPATH and none of the system's
# library folders (those that ldconfig caches).
function(dravel_unreached result libraries origin)
  set(${result} "" PARENT_SCOPE)
  find_program(ldconfig ldconfig PATHS /sbin /usr/sbin NO_CACHE)
  if(WIN32 OR CMAKE_CROSSCOMPILING OR NOT ldconfig)
    return()  # no run path on Windows; a cross target's folders are not this machine's
  endif()
  execute_process(COMMAND ${ldconfig} -v -N -X OUTPUT_VARIABLE listing ERROR_QUIET)
  string(REGEX MATCHALL "\n/[^\t\n:]+:" system "\n${listing}")
  string(REGEX REPLACE "\n(/[^\t\n:]+):" "\\1" system "${system}")
  string(REPLACE "$ORIGIN" "${origin}" runpath "${DRAVEL_HOST_RUNPATH}")
  set(reached "")
  foreach(folder IN LISTS system runpath)
    file(REAL_PATH "${folder}" folder)
    list(APPEND reached "${folder}")
  endforeach()
  set(unreached "")
  foreach(library IN LISTS libraries)
    get_filename_component(folder "${library}" DIRECTORY)
    file(REAL_PATH "${folder}" real)
    if(NOT real IN_LIST reached)
      list(APPEND unreached "${folder}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES unreached)
  set(${result} "${unreached}" PARENT_SCOPE)
endfunction()
# Configure warns of each such folder once installed ($ORIGIN the installed library folder): the host check
# would tell it only once deployed.
dravel_unreached(unreached "${dravel_host_libraries}" ${CMAKE_INSTALL_FULL_LIBDIR})
foreach(folder IN LISTS unreached)
  message(WARNING "The host's libraries in ${folder} are in no folder of DRAVEL_HOST_RUNPATH "
    "(\"${DRAVEL_HOST_RUNPATH}\") nor the system's library folders: libDravel.so would not find them at run time. "
    "Set DRAVEL_HOST_RUNPATH to ${folder}, or to the folder where the broker's machines keep them.")
endforeach()
# In the build tree ($ORIGIN its lib/), the tests that load the host can't run where it is not reached (a run
# path of the broker's machines alone, for packages): DRAVEL_HOST_UNREACHED says why they are skipped.
dravel_unreached(unreached "${dravel_host_libraries}" ${CMAKE_LIBRARY_OUTPUT_DIRECTORY})
set(DRAVEL_HOST_UNREACHED "")
if(unreached)
  list(JOIN unreached ", " unreached)
  string(CONCAT DRAVEL_HOST_UNREACHED "the host's libraries in ${unreached} are in no folder of DRAVEL_HOST_RUNPATH "
    "(\"${DRAVEL_HOST_RUNPATH}\") nor the system's library folders, as configure warned: this build's libDravel.so "
    "does not find them here; run its host check where they are, or ctest a build whose run path names their folder")
endif()

# The host's own headers come first and alone: the stand-in's host/ is never on the path.
target_include_directories(dravel-host SYSTEM INTERFACE ${DRAVEL_HOST_INCLUDE_DIR})
target_link_libraries(dravel-host INTERFACE ${dravel_host_libraries})
set(DRAVEL_HOST_LIBRARY_FILES ${dravel_host_libraries})

# Links every host operation that the bridge calls, as this build would, so that a host of the other
# libstdc++ ABI, or one that lacks an operation, is told at configure time and in words.
# A PE link resolves every import from the host's import libraries, so only ELF is told to leave the host's
# own undefined symbols to the loader.
set(dravel_link_check_options "")
if(NOT WIN32)
  set(dravel_link_check_options -Wl,--allow-shlib-undefined)
endif()
function(dravel_link_host abi result output)
  try_compile(linked ${PROJECT_BINARY_DIR}/host-link-check/${abi} NO_CACHE
    SOURCES ${DRAVEL_HOST_LINK_CHECK}
    CMAKE_FLAGS "-DINCLUDE_DIRECTORIES=${DRAVEL_HOST_INCLUDE_DIR};${JNI_INCLUDE_DIRS};${dravel_link_check_includes}"
    COMPILE_DEFINITIONS -D${abi}
    LINK_OPTIONS ${dravel_link_check_options}
    LINK_LIBRARIES ${dravel_host_libraries}
    CXX_STANDARD 17
    OUTPUT_VARIABLE log)
  set(${result} ${linked} PARENT_SCOPE)
  set(${output} "${log}" PARENT_SCOPE)
endfunction()

dravel_link_host(${dravel_host_abi} linked log)
if(NOT linked)
  if(DRAVEL_HOST_CXX11_ABI)
    set(other_abi _GLIBCXX_USE_CXX11_ABI=0)
    set(advice "The host was built with libstdc++'s old ABI: configure with -DDRAVEL_HOST_CXX11_ABI=OFF.")
  else()
    set(other_abi _GLIBCXX_USE_CXX11_ABI=1)
    set(advice "The host was built with libstdc++'s new ABI: configure with -DDRAVEL_HOST_CXX11_ABI=ON.")
  endif()
  dravel_link_host(${other_abi} other_linked other_log)
  if(other_linked)
    message(FATAL_ERROR "The host's libraries do not link with DRAVEL_HOST_CXX11_ABI=${DRAVEL_HOST_CXX11_ABI}. ${advice}")
  endif()
  string(REGEX MATCHALL "(undefined reference to|unresolved external symbol) [^\n]*" missing "${log}")
  list(REMOVE_DUPLICATES missing)
  list(JOIN missing "\n  " missing)
  message(FATAL_ERROR "The host's headers (${DRAVEL_HOST_INCLUDE_DIR}) and libraries (${dravel_host_libraries}) do "
    "not provide every operation the bridge calls:\n  ${missing}\nThe linker's whole output:\n${log}")
endif()
message(STATUS "Host: ${DRAVEL_HOST_INCLUDE_DIR} with ${dravel_host_libraries}, ${dravel_host_abi}")
