# Hardening, as Debian's dpkg-buildflags gives it with hardening=+all, in every build but the sanitizer and
# fuzz builds (their runtimes instrument the code their own way). Flags a packager passes in CXXFLAGS and
# LDFLAGS stand first and are kept: an option that they already set one way or the other is not added.
if(DRAVEL_SANITIZE OR DRAVEL_FUZZ)
  set(DRAVEL_HARDENED OFF)
  return()
endif()
set(DRAVEL_HARDENED ON)
# MSVC: control-flow guard; its linker's defaults already give DYNAMICBASE, HIGHENTROPYVA and NXCOMPAT, and /GS
# its compiler's.
if(MSVC)
  add_compile_options(/guard:cf)
  add_link_options(/guard:cf /DYNAMICBASE /HIGHENTROPYVA /NXCOMPAT)
  return()
endif()
include(CheckCXXCompilerFlag)

function(dravel_harden_compile flag already)
  if(CMAKE_CXX_FLAGS MATCHES "${already}")
    return()
  endif()
  string(MAKE_C_IDENTIFIER "dravel_has${flag}" supported)
  # With warnings as errors: a compiler that only warns that it ignores the flag (clang, for one) does not
  # take it. -fcf-protection, for one, is for x86 only.
  set(CMAKE_REQUIRED_FLAGS -Werror)
  check_cxx_compiler_flag(${flag} ${supported})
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
if(WIN32)
  # mingw-w64 takes the stack protector's (and _FORTIFY_SOURCE's) functions from libssp, which the driver
  # links when it sees the option at link time too. PE's counterparts of ELF's: ASLR, at 64-bit addresses, and
  # data that is never executed.
  if(dravel_has_fstack_protector_strong)
    dravel_harden_link(-fstack-protector-strong "-f(no-)?stack-protector")
  endif()
  dravel_harden_link(-Wl,--dynamicbase "--(disable-)?dynamicbase")
  dravel_harden_link(-Wl,--high-entropy-va "--(disable-)?high-entropy-va")
  dravel_harden_link(-Wl,--nxcompat "--(disable-)?nxcompat")
else()
  dravel_harden_link(-Wl,-z,relro "-z,?(no)?relro")
  dravel_harden_link(-Wl,-z,now "-z,?(now|lazy)")
  dravel_harden_link(-Wl,-z,noexecstack "-z,?(no)?execstack")
endif()
