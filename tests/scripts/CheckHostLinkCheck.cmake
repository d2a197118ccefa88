# Checks that the link check that configure builds (cmake/HostLinkCheck.cpp) calls every host function that the
# bridge calls: a host operation added to the bridge but not to the link check would let a host that lacks it pass
# configure and fail only when the JVM loads the bridge. Host functions are those that a host library defines.
# BRIDGE: libDravel.so; PROBE: the link check's object file; HOST: the host's libraries; NM: their nm. For DLLs,
# OBJDUMP too: what the host defines is its DLLs' export tables, what the bridge calls its import tables, and
# the link check's object calls an imported function through its __imp_ pointer.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/Symbols.cmake)

set(host_defined "")
if(OBJDUMP)
  include(${CMAKE_CURRENT_LIST_DIR}/Pe.cmake)
  foreach(library IN LISTS HOST)
    pe_exports(defined ${library})
    list(APPEND host_defined ${defined})
  endforeach()
  pe_imports(dlls bridge_needs ${BRIDGE})
  symbols(probe_calls --undefined-only ${PROBE})
  list(TRANSFORM probe_calls REPLACE "^__imp_" "")
else()
  foreach(library IN LISTS HOST)
    symbols(defined CODE -D --defined-only ${library})
    list(APPEND host_defined ${defined})
  endforeach()
  symbols(bridge_needs -D --undefined-only ${BRIDGE})
  symbols(probe_calls --undefined-only ${PROBE})
endif()

set(missing "")
set(host_calls 0)
foreach(symbol IN LISTS bridge_needs)
  if(symbol IN_LIST host_defined)
    math(EXPR host_calls "${host_calls} + 1")
    if(NOT symbol IN_LIST probe_calls)
      list(APPEND missing ${symbol})
    endif()
  endif()
endforeach()
# No host function found is a failure to read the libraries, never a probe that covers everything.
if(host_calls EQUAL 0)
  message(FATAL_ERROR "found no host function that ${BRIDGE} calls (host libraries: ${HOST}): the libraries "
    "were not read as this check expects")
endif()
if(missing)
  list(JOIN missing "\n  " missing)
  message(FATAL_ERROR "the bridge calls host functions that cmake/HostLinkCheck.cpp does not:\n  ${missing}\n"
    "Call each in the probe, so that configure tells a host that lacks it.")
endif()
get_filename_component(bridge_name ${BRIDGE} NAME)
message(STATUS "the host link check calls each of the ${host_calls} host functions that ${bridge_name} calls")
