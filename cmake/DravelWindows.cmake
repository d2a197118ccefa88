# What a Windows build does differently: DLLs are run-time files, found by the loader in the program's own
# folder, among the modules already loaded or on PATH (there is no RUNPATH), and a JVM loads the bridge by its
# plain name, System.loadLibrary("Dravel") looking for Dravel.dll. So the DLLs carry no "lib" prefix (the
# import libraries keep theirs) and land, with the test programs, in bin/, as they are installed.
set(CMAKE_SHARED_LIBRARY_PREFIX "")
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)

# mingw-w64's C++ runtime is DLLs of its own: copied beside the programs in bin/, so that Wine finds them
# there as Windows would, and installed there beside Dravel.dll. The PE checks allow the bridge to import these
# and nothing else but the system's.
set(DRAVEL_WINDOWS_RUNTIME_DLLS "")
if(MINGW)
  foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll libssp-0.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
      OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
      message(FATAL_ERROR "${CMAKE_CXX_COMPILER} has no ${dll}")
    endif()
    file(COPY ${path} DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
    install(FILES ${path} DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
    list(APPEND DRAVEL_WINDOWS_RUNTIME_DLLS ${dll})
  endforeach()
endif()
