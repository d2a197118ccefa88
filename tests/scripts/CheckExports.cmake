# Compares the symbols that LIBRARY exports with the list in EXPECTED, so that any new export is a decision.
# NM is the nm of the library's target; for a DLL, OBJDUMP is its objdump, which reads the export table.
cmake_minimum_required(VERSION 3.25)
file(STRINGS ${EXPECTED} expected)
if(OBJDUMP)
  include(${CMAKE_CURRENT_LIST_DIR}/Pe.cmake)
  pe_exports(actual ${LIBRARY})
  # mingw-w64's g++ exports a class's typeinfo but not its name (_ZTS): on Windows type_info compares names
  # by their text, so another module needs none of ours.
  list(FILTER expected EXCLUDE REGEX "^_ZTS")
else()
  include(${CMAKE_CURRENT_LIST_DIR}/Symbols.cmake)
  symbols(actual -D --defined-only ${LIBRARY})
endif()
list(SORT actual)
list(SORT expected)
set(extra ${actual})
list(REMOVE_ITEM extra ${expected})
set(missing ${expected})
list(REMOVE_ITEM missing ${actual})
if(extra OR missing)
  message(FATAL_ERROR "exports of ${LIBRARY} differ from ${EXPECTED}\n  not listed: ${extra}\n  missing: ${missing}")
endif()
message(STATUS "exports of ${LIBRARY} are exactly the ${EXPECTED} list")
