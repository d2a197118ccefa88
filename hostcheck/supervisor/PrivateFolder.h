#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace hostcheck {

// A folder that every process may write to (/tmp), covered in the checking process's mount namespace by one
// of the private folder's, so that what the host leaves there is seen, named and removed.
struct Covered {
    std::string shared;
    std::string own;
};

// A folder for this run alone (mode 0700, in TMPDIR or /tmp), and in it the checking process's working
// folder, its TMPDIR, its HOME, the JVM's crash folder, the folders that cover /tmp, /var/tmp, /dev/shm,
// /run/lock and /var/lock, and where its POSIX message queues are listed: what the host writes there goes with the folder.
struct PrivateFolder {
    std::string root;
    std::string work;
    std::string temporary;
    std::string crash;
    std::string home;
    std::string queues;  // where the first process of its namespaces mounts their mqueue filesystem
    std::vector<Covered> covered;
    // Paths the checks need (the JDK, the libraries, this program's parts, the private folder itself): where a
    // covered folder holds one, the entry of it that the path goes through is kept visible.
    std::vector<std::string> needed;

    // Its own folders, each made in root.
    std::vector<const std::string*> folders() const;
};

// The names in a covered folder that needed paths go through, as given and as resolved.
std::set<std::string> keptVisible(const std::string& shared, const std::vector<std::string>& needed);

// Where that folder is made: TMPDIR, when it names an absolute folder, else /tmp.
std::string temporaryFolder();

// The folder made, or none (errno says why).
std::optional<PrivateFolder> makePrivateFolder();

// The names of what is in folder, for the report (never what the files hold).
std::vector<std::string> namesIn(const std::string& folder);

// Removes folder and everything in it, however deep (each folder opened relative to the one above, so no
// path grows past PATH_MAX), whatever modes the host gave them; false when some of it remains.
bool removeTree(const std::string& folder);

}  // namespace hostcheck
