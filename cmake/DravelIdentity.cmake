# What a built libDravel.so is, carried in the file where readelf -n shows it and a program reads it without
# loading the library: an ELF note of the packaging-metadata kind (owner "FDO", type 0xcafe1a7e, in section
# .note.package and so in a PT_NOTE segment), whose descriptor is NUL-terminated JSON:
#   {"type":"dravel","name":"libDravel","version":"1.0.0","commit":"<git commit, 12 digits, or unknown>",
#    "buildType":"RelWithDebInfo","host":"stand-in" or "<DRAVEL_HOST_INCLUDE_DIR>"}
# The note is made of what configure knows, never of the build folder: builds of one commit with the same
# options carry the same note. ELF only; elsewhere the library carries none.
if(NOT CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
  function(dravel_identify target)
  endfunction()
  return()
endif()

find_package(Git QUIET)

# dravel_identify(TARGET): TARGET, a shared library, carries the note.
function(dravel_identify target)
  set(commit unknown)
  if(Git_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} rev-parse --short=12 HEAD
      OUTPUT_VARIABLE head OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
    if(NOT failed AND head MATCHES "^[0-9a-f]+$")
      set(commit ${head})
    endif()
  endif()

  if(DRAVEL_HOST_IS_STANDIN)
    set(host stand-in)
  else()
    set(host ${DRAVEL_HOST_INCLUDE_DIR})
  endif()
  # JSON's escapes for the two characters a folder name may hold that JSON quotes.
  string(REPLACE "\\" "\\\\" host "${host}")
  string(REPLACE "\"" "\\\"" host "${host}")
  set(identity "{\"type\":\"dravel\",\"name\":\"libDravel\",\"version\":\"${PROJECT_VERSION}\",\
\"commit\":\"${commit}\",\"buildType\":\"${CMAKE_BUILD_TYPE}\",\"host\":\"${host}\"}")

  # The note's descriptor as bytes, NUL-terminated and padded to 4 as a note's fields are.
  string(HEX "${identity}" hex)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2 + 1")
  math(EXPR padded "(${size} + 3) / 4 * 4")
  math(EXPR padding "(${padded} - ${size}) * 2 + 2")
  string(REPEAT "0" ${padding} zeros)
  string(REGEX REPLACE "(..)" "0x\\1, " bytes "${hex}${zeros}")
  set(identity_source ${PROJECT_BINARY_DIR}/identity/Identity.cpp)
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
