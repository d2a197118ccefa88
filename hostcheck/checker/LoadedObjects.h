#pragma once

#include <string>
#include <vector>

namespace hostcheck {

// A shared object loaded in this process: its path, SONAME and the SONAMEs it needs.
struct LoadedObject {
    std::string path;
    std::string soname;
    std::vector<std::string> needed;
};

// What the process has loaded now, in load order.
std::vector<LoadedObject> loadedObjects();

}  // namespace hostcheck
