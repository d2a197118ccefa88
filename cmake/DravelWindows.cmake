# What a Windows build does differently: DLLs are run-time files, found by the loader in the program's own
# folder, among the modules already loaded or on PATH (there is no RUNPATH), and a JVM loads the bridge by its
# plain name, System.loadLibrary("Dravel") looking for Dravel.dll. So the DLLs carry no "lib" prefix (the
# import libraries keep theirs) and land, with the test programs, in bin/, as they are installed.
set(CMAKE_SHARED_LIBRARY_PREFIX "")
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)

# HotSpot loads a JNI library by a plain LoadLibrary of its full path, and Windows then does not look in that
# DLL's folder for what it imports: a DLL of the compiler's run time beside Dravel.dll would not be found. So
# mingw-w64's run time (libstdc++, libgcc, winpthreads, libssp) is linked into every DLL and program, which then
# import from the system's DLLs and the host's alone (the imports-* tests refuse the run time's DLLs).
if(MINGW)
  add_link_options(-static)
  # ld stamps a PE file with the time it was linked; two builds of one commit must give the same bytes.
  add_link_options(-Wl,--no-insert-timestamp)
endif()
