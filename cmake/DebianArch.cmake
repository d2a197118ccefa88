# The Debian names of the build machine's architecture (DEBIAN_BUILD_ARCH: amd64, arm64, s390x, ppc64el, as
# the JDKs' folders under /usr/lib/jvm are named) and of the target's (DEBIAN_TARGET_ARCH, which a cross
# build's packages carry).
set(debian_arch_of_x86_64 amd64)
set(debian_arch_of_aarch64 arm64)
set(debian_arch_of_s390x s390x)
set(debian_arch_of_ppc64le ppc64el)
foreach(machine BUILD TARGET)
  set(processor ${CMAKE_HOST_SYSTEM_PROCESSOR})
  if(machine STREQUAL "TARGET")
    set(processor ${CMAKE_SYSTEM_PROCESSOR})
  endif()
  set(DEBIAN_${machine}_ARCH ${debian_arch_of_${processor}})
  if(NOT DEBIAN_${machine}_ARCH)
    set(DEBIAN_${machine}_ARCH ${processor})
  endif()
endforeach()
