# The Debian name of the build machine's architecture (amd64, arm64, s390x, ppc64el), as the JDKs' folders
# under /usr/lib/jvm are named, in DEBIAN_BUILD_ARCH.
set(debian_arch_of_x86_64 amd64)
set(debian_arch_of_aarch64 arm64)
set(debian_arch_of_s390x s390x)
set(debian_arch_of_ppc64le ppc64el)
set(DEBIAN_BUILD_ARCH ${debian_arch_of_${CMAKE_HOST_SYSTEM_PROCESSOR}})
if(NOT DEBIAN_BUILD_ARCH)
  set(DEBIAN_BUILD_ARCH ${CMAKE_HOST_SYSTEM_PROCESSOR})
endif()
