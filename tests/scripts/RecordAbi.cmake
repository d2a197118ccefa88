# Records the ABI of LIBRARY as the BASELINE (.abi) and VERSION beside it (.version), after printing abidiff's
# report of the old baseline against the new one: the review of an ABI change is that report, not the file's
# diff. ABIDW, ABIDIFF: the tools; OPTIONS: what abidw records (AbiOptions.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/AbiOptions.cmake)
set(recorded ${BASELINE}.abi.new)
execute_process(COMMAND ${ABIDW} ${dravel_abidw_options} --out-file ${recorded} ${LIBRARY}
  RESULT_VARIABLE status ERROR_VARIABLE errors)
if(status)
  message(FATAL_ERROR "abidw could not read ${LIBRARY}:\n${errors}")
endif()
if(EXISTS ${BASELINE}.abi)
  # Both are recorded already, what the suppressions leave out left out.
  execute_process(COMMAND ${ABIDIFF} --harmless ${BASELINE}.abi ${recorded}
    OUTPUT_VARIABLE report ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status MATCHES "^[0-9]+$" OR status GREATER_EQUAL 16)
    message(FATAL_ERROR "abidiff could not compare ${BASELINE}.abi with the new record:\n${status}\n${errors}")
  endif()
  math(EXPR failed "${status} & 3")  # abidiff's error and usage bits
  if(failed)
    message(FATAL_ERROR "abidiff could not compare ${BASELINE}.abi with the new record:\n${errors}")
  endif()
  if(report STREQUAL "")
    set(report "no change\n")
  endif()
  # What the library adds is a new minor version's, which the packages built against it depend on.
  file(STRINGS ${BASELINE}.version recorded_version LIMIT_COUNT 1)
  if(report MATCHES "[1-9][0-9]* Added" AND NOT VERSION VERSION_GREATER recorded_version)
    file(REMOVE ${recorded})
    message(FATAL_ERROR "${LIBRARY} adds to the ABI of version ${recorded_version}, and is of version ${VERSION}: "
      "an addition is a new minor version, project(Dravel VERSION ...) in CMakeLists.txt; nothing recorded.\n${report}")
  endif()
  message(STATUS "abidiff of the old baseline against the new one:\n${report}")
endif()
file(RENAME ${recorded} ${BASELINE}.abi)
file(WRITE ${BASELINE}.version "${VERSION}\n")
message(STATUS "Recorded the ABI of ${LIBRARY} in ${BASELINE}.abi, of version ${VERSION}")
