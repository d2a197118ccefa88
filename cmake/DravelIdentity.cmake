# What a built library is, carried in the file where a program reads it without loading it: its version, the
# commit it was built from, its build type and its host (the stand-in, or the host's headers). Made of what
# configure knows, never of the build folder: builds of one commit with the same options carry the same.
# - ELF: a note of the packaging-metadata kind (owner "FDO", type 0xcafe1a7e, in section .note.package and so in
#   a PT_NOTE segment), where readelf -n shows it, whose descriptor is NUL-terminated JSON:
#   {"type":"dravel","name":"libDravel" (or "libTovHost"),"version":"1.0.0","commit":"<git commit, 12 digits,
#    or unknown>","buildType":"RelWithDebInfo","host":"stand-in" or "<DRAVEL_HOST_INCLUDE_DIR>"}
# - Windows: a version resource, as the file's properties show it, whose strings (block 040904B0) hold
#   ProductName "Dravel", FileVersion, ProductVersion, OriginalFilename, InternalName, FileDescription,
#   CompanyName, LegalCopyright, then Commit, BuildType and Host as the note does, and, in a stand-in build,
#   SpecialBuild (with the file flag VS_FF_SPECIALBUILD) saying that it is not for deployment.
# Elsewhere a library carries none.

# Who makes it and under which licence, as the packages say it too (cmake/DravelPackaging.cmake, the Debian
# copyright file), and what each library is.
set(DRAVEL_VENDOR "The Dravel developers")
set(DRAVEL_COPYRIGHT "2026 ${DRAVEL_VENDOR}")
set(DRAVEL_LICENSE Apache-2.0)
set(DRAVEL_LEGAL_COPYRIGHT "Copyright ${DRAVEL_COPYRIGHT}, under the licence ${DRAVEL_LICENSE}")
set(DRAVEL_DESCRIPTION_Dravel "native bridge of the broker's JDBC nodes to the host's services")
set(DRAVEL_DESCRIPTION_TovHost "stand-in host of Dravel's tests: the host's services in memory")

find_package(Git QUIET)
set(DRAVEL_COMMIT unknown)
if(Git_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} rev-parse --short=12 HEAD
    OUTPUT_VARIABLE head OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
  if(NOT failed AND head MATCHES "^[0-9a-f]+$")
    set(DRAVEL_COMMIT ${head})
  endif()
endif()

# dravel_identity_host(RESULT): the host as the identity names it, once cmake/DravelHost.cmake has resolved it.
function(dravel_identity_host result)
  if(DRAVEL_HOST_IS_STANDIN)
    set(${result} stand-in PARENT_SCOPE)
  else()
    set(${result} ${DRAVEL_HOST_INCLUDE_DIR} PARENT_SCOPE)
  endif()
endfunction()

if(WIN32)
  enable_language(RC)
  # dravel_identify(TARGET): TARGET, a DLL, carries the version resource.
  function(dravel_identify target)
    dravel_identity_host(host)
    # A resource script's string escapes: a backslash doubled, a quote written twice.
    string(REPLACE "\\" "\\\\" host "${host}")
    string(REPLACE "\"" "\"\"" host "${host}")
    set(flags 0)
    set(special "")
    if(DRAVEL_HOST_IS_STANDIN)
      set(flags VS_FF_SPECIALBUILD)
      set(special "\n      VALUE \"SpecialBuild\", \"built against the stand-in host, for tests: not for deployment\"")
    endif()
    set(version ${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0)
    set(description ${DRAVEL_DESCRIPTION_${target}})
    set(resource ${PROJECT_BINARY_DIR}/identity/${target}.rc)
    file(CONFIGURE OUTPUT ${resource} @ONLY CONTENT [=[
// Made by cmake/DravelIdentity.cmake when the build is configured: the DLL's version resource.
#include <winver.h>

1 VERSIONINFO
FILEVERSION @version@
PRODUCTVERSION @version@
FILEFLAGSMASK VS_FFI_FILEFLAGSMASK
FILEFLAGS @flags@
FILEOS VOS_NT_WINDOWS32
FILETYPE VFT_DLL
BEGIN
  BLOCK "StringFileInfo"
  BEGIN
    BLOCK "040904B0"
    BEGIN
      VALUE "ProductName", "Dravel"
      VALUE "FileVersion", "@PROJECT_VERSION@"
      VALUE "ProductVersion", "@PROJECT_VERSION@"
      VALUE "OriginalFilename", "@target@.dll"
      VALUE "InternalName", "@target@"
      VALUE "FileDescription", "@description@"
      VALUE "CompanyName", "@DRAVEL_VENDOR@"
      VALUE "LegalCopyright", "@DRAVEL_LEGAL_COPYRIGHT@"
      VALUE "Commit", "@DRAVEL_COMMIT@"
      VALUE "BuildType", "@CMAKE_BUILD_TYPE@"
      VALUE "Host", "@host@"@special@
    END
  END
  BLOCK "VarFileInfo"
  BEGIN
    VALUE "Translation", 0x409, 1200
  END
END
]=])
    target_sources(${target} PRIVATE ${resource})
  endfunction()
  return()
elseif(NOT CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
  function(dravel_identify target)
  endfunction()
  return()
endif()

# dravel_identify(TARGET): TARGET, a shared library, carries the note.
function(dravel_identify target)
  dravel_identity_host(host)
  # JSON's escapes for the two characters a folder name may hold that JSON quotes.
  string(REPLACE "\\" "\\\\" host "${host}")
  string(REPLACE "\"" "\\\"" host "${host}")
  set(identity "{\"type\":\"dravel\",\"name\":\"lib${target}\",\"version\":\"${PROJECT_VERSION}\",\
\"commit\":\"${DRAVEL_COMMIT}\",\"buildType\":\"${CMAKE_BUILD_TYPE}\",\"host\":\"${host}\"}")

  # The note's descriptor as bytes, NUL-terminated and padded to 4 as a note's fields are.
  string(HEX "${identity}" hex)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2 + 1")
  math(EXPR padded "(${size} + 3) / 4 * 4")
  math(EXPR padding "(${padded} - ${size}) * 2 + 2")
  string(REPEAT "0" ${padding} zeros)
  string(REGEX REPLACE "(..)" "0x\\1, " bytes "${hex}${zeros}")
  set(identity_source ${PROJECT_BINARY_DIR}/identity/${target}.cpp)
  file(CONFIGURE OUTPUT ${identity_source} @ONLY CONTENT [=[
// Made by cmake/DravelIdentity.cmake when the build is configured: the library's identity note.
#include <cstdint>

namespace {

struct Note {
    std::uint32_t nameSize;
    std::uint32_t descriptorSize;
    std::uint32_t type;
    char name[4];
    unsigned char descriptor[@padded@];
};

// A section named .note.* is made a note section (SHT_NOTE), which the linker puts in a PT_NOTE segment.
[[gnu::used, gnu::section(".note.package")]] alignas(4) const Note identity = {
    4, @size@, 0xcafe1a7eU, "FDO",
    {@bytes@}};

}  // namespace
]=])
  target_sources(${target} PRIVATE ${identity_source})
endfunction()
