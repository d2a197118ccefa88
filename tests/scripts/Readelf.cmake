# read(WHAT): sets listing to what ${READELF} WHAT -W shows of ${LIBRARY}; fails if readelf does.
function(read what)
  execute_process(COMMAND ${READELF} ${what} -W ${LIBRARY} OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${READELF} ${what} failed on ${LIBRARY}")
  endif()
  set(listing "${listing}" PARENT_SCOPE)
endfunction()
