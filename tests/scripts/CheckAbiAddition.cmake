# Against a baseline that lacks one of LIBRARY's functions (FUNCTION), recorded in WORK at VERSION: the ABI
# check fails, saying the library adds to the baseline's ABI, and make abi-baseline's record at the same
# version is refused and leaves nothing behind. ABIDW, ABIDIFF: the tools.
include(${CMAKE_CURRENT_LIST_DIR}/AbiOptions.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${ABIDW} ${dravel_abidw_options} --out-file ${WORK}/recorded.abi ${LIBRARY} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "abidw could not read ${LIBRARY}")
endif()
file(READ ${WORK}/recorded.abi abi)
string(FIND "${abi}" "<function-decl name='${FUNCTION}'" start)
if(start EQUAL -1)
  message(FATAL_ERROR "${LIBRARY}'s ABI has no function ${FUNCTION}")
endif()
string(SUBSTRING "${abi}" ${start} -1 rest)
string(FIND "${rest}" "</function-decl>" length)
string(SUBSTRING "${abi}" 0 ${start} before)
math(EXPR after "${start} + ${length} + 16")
string(SUBSTRING "${abi}" ${after} -1 after)
string(REGEX REPLACE "[ ]*<elf-symbol name='${FUNCTION}'[^\n]*\n" "" before "${before}")
file(WRITE ${WORK}/old.abi "${before}${after}")
file(WRITE ${WORK}/old.version "${VERSION}\n")

execute_process(COMMAND ${CMAKE_COMMAND} -DABIDIFF=${ABIDIFF} -DBASELINE=${WORK}/old.abi -DLIBRARY=${LIBRARY}
  -P ${CMAKE_CURRENT_LIST_DIR}/CheckAbi.cmake RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
# CMake wraps a message's lines where the paths in it happen to end them: match its words, not its lines.
string(REGEX REPLACE "[ 
]+" " " words "${said}")
if(status EQUAL 0 OR NOT words MATCHES "adds to the baseline's ABI")
  message(FATAL_ERROR "the ABI check of a library that adds ${FUNCTION} did not fail, saying so:\n${said}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -DABIDW=${ABIDW} -DABIDIFF=${ABIDIFF} -DLIBRARY=${LIBRARY}
  -DBASELINE=${WORK}/old -DVERSION=${VERSION} -P ${CMAKE_CURRENT_LIST_DIR}/RecordAbi.cmake
  RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
string(REGEX REPLACE "[ 
]+" " " words "${said}")
if(status EQUAL 0 OR NOT words MATCHES "nothing recorded")
  message(FATAL_ERROR "recording an addition at version ${VERSION} was not refused:\n${said}")
endif()
file(GLOB left ${WORK}/old.abi.*)
if(left)
  message(FATAL_ERROR "the refused record left ${left}")
endif()
message(STATUS "a library that adds ${FUNCTION} fails the ABI check, and its record at ${VERSION} is refused, leaving nothing")
