# A PE file (a DLL) as ${OBJDUMP} -p reads it: its export table, its import tables, its DllCharacteristics.

# pe_headers(RESULT FILE): what objdump -p prints of FILE.
function(pe_headers result file)
  execute_process(COMMAND ${OBJDUMP} -p ${file} OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${OBJDUMP} -p failed on ${file}")
  endif()
  set(${result} "${listing}" PARENT_SCOPE)
endfunction()

# pe_exports(RESULT FILE): the names in FILE's export table.
function(pe_exports result file)
  pe_headers(listing ${file})
  string(REGEX MATCH "\n\\[Ordinal/Name Pointer\\] Table\n(\t\\[ *[0-9]+\\] [^\n]+\n)*" table "${listing}")
  string(REGEX MATCHALL "\t\\[ *[0-9]+\\] [^\n]+" names "${table}")
  list(TRANSFORM names REPLACE "^\t\\[ *[0-9]+\\] " "")
  set(${result} ${names} PARENT_SCOPE)
endfunction()

# pe_imports(DLLS FUNCTIONS FILE): the DLLs that FILE imports from, and the names of the functions it imports.
function(pe_imports dlls functions file)
  pe_headers(listing ${file})
  string(REGEX MATCHALL "\n\tDLL Name: [^\n]+" dll_lines "${listing}")
  list(TRANSFORM dll_lines REPLACE "^\n\tDLL Name: " "")
  # An imported function's line: its address, its hint, its name.
  string(REGEX MATCHALL "\n\t[0-9a-f]+\t +[0-9]+ +[^\n]+" function_lines "${listing}")
  list(TRANSFORM function_lines REPLACE "^\n\t[0-9a-f]+\t +[0-9]+ +" "")
  set(${dlls} ${dll_lines} PARENT_SCOPE)
  set(${functions} ${function_lines} PARENT_SCOPE)
endfunction()
