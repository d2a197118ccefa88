# Installs the build BUILD into a scratch prefix under WORK, then builds and runs the module in SOURCE against it:
# with COMPILER, or the TOOLCHAIN file of a cross build, whose EMULATOR then runs the module; its programs'
# file names end in SUFFIX.
file(REMOVE_RECURSE ${WORK})
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "failed: ${ARGN}")
  endif()
endfunction()
run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}/install)
set(compiler -DCMAKE_CXX_COMPILER=${COMPILER})
if(TOOLCHAIN)
  set(compiler -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN})
endif()
# The package's own folder, not a prefix: a cross toolchain may look for packages in its target's root only.
file(GLOB_RECURSE config ${WORK}/install/*/DravelConfig.cmake)
get_filename_component(package_dir "${config}" DIRECTORY)
run(${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK}/build -DDravel_DIR=${package_dir} ${compiler}
  -DCMAKE_BUILD_TYPE=RelWithDebInfo)
run(${CMAKE_COMMAND} --build ${WORK}/build)
# A Windows program finds its DLLs on the search path, not by a run path: the installed bin/ goes on PATH,
# for Wine on WINEPATH.
if(SUFFIX STREQUAL ".exe")
  set(ENV{WINEPATH} ${WORK}/install/bin)
  if(CMAKE_HOST_WIN32)
    set(ENV{PATH} "${WORK}/install/bin;$ENV{PATH}")
  endif()
endif()
run(${EMULATOR} ${WORK}/build/consumer${SUFFIX})
