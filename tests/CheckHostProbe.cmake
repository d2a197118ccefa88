# Checks that the host probe that configure links (cmake/HostProbe.cpp) calls every host function that the
# bridge calls: a host operation added to the bridge but not to the probe would let a host that lacks it pass
# configure and fail only when the JVM loads the bridge. Host functions are those that a host library defines.
# BRIDGE: libDravel.so; PROBE: the probe's object file; HOST: the host's libraries; NM: their nm.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/Symbols.cmake)

set(host_defined "")
foreach(library IN LISTS HOST)
  symbols(defined CODE -D --defined-only ${library})
  list(APPEND host_defined ${defined})
endforeach()
symbols(bridge_needs -D --undefined-only ${BRIDGE})
symbols(probe_calls --undefined-only ${PROBE})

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
if(missing)
  list(JOIN missing "\n  " missing)
  message(FATAL_ERROR "the bridge calls host functions that cmake/HostProbe.cpp does not:\n  ${missing}\n"
    "Call each in the probe, so that configure tells a host that lacks it.")
endif()
message(STATUS "the host probe calls each of the ${host_calls} host functions that libDravel.so calls")
