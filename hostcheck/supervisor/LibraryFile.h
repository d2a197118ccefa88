#pragma once

#include <optional>
#include <string>
#include <vector>

namespace hostcheck {

// What a shared library's file says of itself, read from the file without loading it: its identity note
// (the JSON of its ".note.package", which readelf -n shows as "Packaging Metadata"), its SONAME, the
// libraries it needs and where it has the loader look for them.
struct LibraryFile {
    std::string path;
    std::string identity;  // the note's JSON; empty when it has none
    std::string soname;
    std::vector<std::string> needed;
    std::string runpath;  // DT_RUNPATH, or DT_RPATH when it has no RUNPATH
};

// Why a path is no library at all: not a regular file, which the JVM would block or fail on.
inline constexpr const char* kNotARegularFile =
    "is not a regular file (a FIFO, a device or a folder): the JVM cannot load it, and would block on a FIFO";

// The file at path, or why it could not be read as a shared library of this machine's kind.
std::optional<LibraryFile> readLibraryFile(const std::string& path, std::string& error);

// The value of a string field of a flat JSON object ("key":"value"); empty when it has none.
std::string jsonField(const std::string& json, const std::string& key);

}  // namespace hostcheck
