# Hardening, as Debian's dpkg-buildflags gives it with hardening=+all, in every build but the sanitizer and
# fuzz builds (their runtimes instrument the code their own way). Flags a packager passes in CXXFLAGS and
# LDFLAGS stand first and are kept: an option that they already set one way or the other is not added.
if(DRAVEL_SANITIZE OR DRAVEL_FUZZ)
  set(DRAVEL_HARDENED OFF)
  return()
endif()
set(DRAVEL_HARDENED ON)
include(CheckCXXCompilerFlag)

function(dravel_harden_compile flag already)
  if(CMAKE_CXX_FLAGS MATCHES "${already}")
    return()
  endif()
  string(MAKE_C_IDENTIFIER "dravel_has${flag}" supported)
  check_cxx_compiler_flag(${flag} ${supported})  # -fcf-protection, for one, is for x86 only
  if(${supported})
    add_compile_options(${flag})
  endif()
endfunction()

function(dravel_harden_link flag already)
  if(NOT "${CMAKE_SHARED_LINKER_FLAGS} ${CMAKE_EXE_LINKER_FLAGS}" MATCHES "${already}")
    add_link_options(${flag})
  endif()
endfunction()

dravel_harden_compile(-fstack-protector-strong "-f(no-)?stack-protector")
dravel_harden_compile(-fstack-clash-protection "-f(no-)?stack-clash-protection")
dravel_harden_compile(-fcf-protection "-f(no-)?cf-protection")
# Only where optimizing: without it the checks can't be made, and the compiler says so.
if(NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE")
  add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
endif()
dravel_harden_link(-Wl,-z,relro "-z,?(no)?relro")
dravel_harden_link(-Wl,-z,now "-z,?(now|lazy)")
dravel_harden_link(-Wl,-z,noexecstack "-z,?(no)?execstack")
