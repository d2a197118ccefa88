# Compares the ABI of LIBRARY (its entry points and TovShared: layout, virtual table, functions) with the
# BASELINE recorded in the tree, by libabigail's abidiff. Fails on any
# change to what the baseline holds, the ones abidiff calls harmless too: a member put into TovShared's tail
# padding keeps its size, yet a class derived from it elsewhere may have its own member there. Only added
# functions or variables are compatible, and still fail until the baseline records them at a new minor version.
include(${CMAKE_CURRENT_LIST_DIR}/AbiOptions.cmake)
execute_process(COMMAND ${ABIDIFF} --harmless ${dravel_abidiff_options} ${BASELINE} ${LIBRARY}
  OUTPUT_VARIABLE report ERROR_VARIABLE errors RESULT_VARIABLE status)
math(EXPR failed "${status} & 3")  # abidiff's error and usage bits
if(failed)
  message(FATAL_ERROR "abidiff could not compare ${LIBRARY} with ${BASELINE}:\n${errors}")
endif()
set(changed OFF)
if(report MATCHES "SONAME changed" OR status GREATER_EQUAL 8)
  set(changed ON)
endif()
string(REGEX MATCHALL "[1-9][0-9]* (Removed|Changed)" counts "${report}")
if(counts)
  set(changed ON)
endif()
if(changed)
  message(FATAL_ERROR "The ABI of ${LIBRARY} differs from the baseline ${BASELINE}:\n${report}\n"
    "An incompatible change needs a new SONAME (the project's major version in CMakeLists.txt) and a new "
    "baseline (make abi-baseline); a compatible one only a new baseline.")
endif()
if(report MATCHES "[1-9][0-9]* Added")
  message(FATAL_ERROR "${LIBRARY} adds to the baseline's ABI (compatible): record it with make abi-baseline, "
    "at a new minor version (project(Dravel VERSION ...) in CMakeLists.txt):\n${report}")
endif()
message(STATUS "The ABI of ${LIBRARY} is the baseline's")
