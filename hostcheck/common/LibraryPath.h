#pragma once

#include <string>

namespace hostcheck {

// A path made absolute against the working folder; an empty one stays empty.
std::string absolute(const std::string& path);

// A java.library.path with each entry made absolute against the working folder, an empty entry being that
// folder (as the JVM reads one): the JVM runs in a folder of its own, and must search where the operator meant.
std::string absoluteLibraryPath(const std::string& path);

// The libDravel.so that System.loadLibrary("Dravel") loads from such a path: the name in the first entry that
// has it, whatever kind of file it is (the JVM tries that one, with its links followed, and fails there if it
// cannot load it); empty when no entry has it.
std::string bridgeOnPath(const std::string& libraryPath);

}  // namespace hostcheck
