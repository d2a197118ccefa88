# Fails if the DLL LIBRARY imports from any DLL but those in ALLOWED (compared as Windows does, ignoring case):
# a new dependency would be one more DLL to deploy beside it, or one that Windows does not have. The compiler's
# run-time DLLs are refused even if allowed: a JVM's LoadLibrary of the DLL would not find them beside it
# (cmake/DravelWindows.cmake links them in). OBJDUMP reads it.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/Pe.cmake)
pe_imports(dlls functions ${LIBRARY})
string(TOLOWER "${dlls}" dlls)
string(TOLOWER "${ALLOWED}" allowed)
set(unexpected ${dlls})
list(REMOVE_ITEM unexpected ${allowed})
set(runtime ${dlls})
list(FILTER runtime INCLUDE REGEX "^lib(stdc\\+\\+|gcc_s|winpthread|ssp)[-_].*\\.dll$")
if(NOT dlls)
  message(FATAL_ERROR "${LIBRARY} imports from no DLL: its import tables were not read")
elseif(runtime)
  message(FATAL_ERROR "${LIBRARY} imports the compiler's run time from DLLs, which a JVM loading it by its full "
    "path would not find: ${runtime}")
elseif(unexpected)
  message(FATAL_ERROR "${LIBRARY} imports from DLLs not allowed: ${unexpected}\n  allowed: ${allowed}")
endif()
message(STATUS "${LIBRARY} imports only from: ${dlls}")
