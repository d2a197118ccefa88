# Fails unless the DLL LIBRARY may be loaded at any address, a 64-bit one included (DYNAMIC_BASE,
# HIGH_ENTROPY_VA), keeps its data from being executed (NX_COMPAT) and has a stack protector; PE's
# counterparts of what CheckHardening.cmake asks of an ELF library. The stack protector's __stack_chk_fail is
# linked in from libssp (cmake/DravelWindows.cmake), which brings it only for code that calls it. OBJDUMP reads
# the headers, NM the symbols.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/Pe.cmake)
pe_headers(listing ${LIBRARY})
string(REGEX MATCH "\nDllCharacteristics\t[0-9a-f]+\n(\t+[A-Z_]+\n)*" characteristics "${listing}")
set(missing "")
foreach(flag DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT)
  if(NOT characteristics MATCHES "\t${flag}\n")
    list(APPEND missing ${flag})
  endif()
endforeach()
execute_process(COMMAND ${NM} ${LIBRARY} OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${NM} failed on ${LIBRARY}")
endif()
if(NOT symbols MATCHES "\n[0-9a-f]+ T __stack_chk_fail\n")
  list(APPEND missing "the stack protector (no __stack_chk_fail linked in)")
endif()
if(missing)
  list(JOIN missing ", " missing)
  message(FATAL_ERROR "${LIBRARY} lacks: ${missing}")
endif()
message(STATUS "${LIBRARY}: DYNAMIC_BASE, HIGH_ENTROPY_VA, NX_COMPAT, stack protector")
