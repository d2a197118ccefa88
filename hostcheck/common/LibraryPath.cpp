/*
 * Makes paths absolute by putting the working folder in front, and looks for libDravel.so along a
 * colon-separated path, first entry first. The paths are joined as text, so "." and ".." stay in
 * them.
 */
#include "common/LibraryPath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <sstream>

namespace hostcheck {
namespace {

std::string workingFolder() {
    std::array<char, PATH_MAX> here{};
    return getcwd(here.data(), here.size()) == nullptr ? std::string() : std::string(here.data());
}

}  // namespace

std::string absolute(const std::string& path) {
    if (path.empty() || path[0] == '/') {
        return path;
    }
    // When the working folder can't be read, the path is returned as it was given.
    const std::string here = workingFolder();
    return here.empty() ? path : here + "/" + path;
}

std::string absoluteLibraryPath(const std::string& path) {
    std::string resolved;
    // The <= lets a trailing colon yield a last, empty entry: in /home/op, "lib:" becomes
    // "/home/op/lib:/home/op/.".
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t end = std::min(path.find(':', start), path.size());
        const std::string entry = path.substr(start, end - start);
        resolved += (start == 0 ? "" : ":") + (entry.empty() ? absolute(".") : absolute(entry));
        start = end + 1;
    }
    return resolved;
}

std::string bridgeOnPath(const std::string& libraryPath) {
    std::istringstream entries(libraryPath);
    std::string entry;
    while (std::getline(entries, entry, ':')) {
        std::string candidate = entry + "/libDravel.so";
        struct stat status {};
        if (stat(candidate.c_str(), &status) == 0) {
            return candidate;
        }
    }
    return "";
}

}  // namespace hostcheck
