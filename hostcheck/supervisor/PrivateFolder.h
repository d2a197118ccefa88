#pragma once

#include <optional>
#include <string>
#include <vector>

namespace hostcheck {

// A folder for this run alone (mode 0700, in TMPDIR or /tmp), and in it the checking process's working
// folder, its TMPDIR and the JVM's crash folder: what the host writes in the first two goes with the folder.
struct PrivateFolder {
    std::string root;
    std::string work;
    std::string temporary;
    std::string crash;
};

// The folder made, or none (errno says why).
std::optional<PrivateFolder> makePrivateFolder();

// The names of what is in folder, for the report (never what the files hold).
std::vector<std::string> namesIn(const std::string& folder);

// Removes folder and everything in it, however deep (each folder opened relative to the one above, so no
// path grows past PATH_MAX), whatever modes the host gave them; false when some of it remains.
bool removeTree(const std::string& folder);

}  // namespace hostcheck
