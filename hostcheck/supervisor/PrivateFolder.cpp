#include "supervisor/PrivateFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <memory>
#include <utility>

namespace hostcheck {
namespace {

constexpr int kFolder = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The entries of the open folder fd (its offset left where it was: it is read through a copy).
std::vector<std::string> entries(int fd) {
    std::vector<std::string> names;
    const int copy = openat(fd, ".", kFolder);  // NOLINT(cppcoreguidelines-pro-type-vararg)
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(copy < 0 ? nullptr : fdopendir(copy), closedir);
    if (!folder) {
        if (copy >= 0) {
            close(copy);
        }
        return names;
    }
    while (const dirent* const entry = readdir(folder.get())) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    return names;
}

// Empties the open folder fd: files unlinked, empty folders removed, and the first folder that is not empty
// opened in its place (fd then names it, and true is returned) so that the walk goes down a level without a
// path; false once fd is empty or nothing more in it can be removed.
bool descend(int& fd, bool& stuck) {
    bool removedAny = false;
    for (const std::string& name : entries(fd)) {
        if (unlinkat(fd, name.c_str(), 0) == 0 || unlinkat(fd, name.c_str(), AT_REMOVEDIR) == 0) {
            removedAny = true;
            continue;
        }
        // A folder the host made unreadable or unwritable is given back to its owner first; opened all the
        // same where that fails.
        const int modeGiven = fchmodat(fd, name.c_str(), S_IRWXU, 0);
        (void)modeGiven;
        const int below = openat(fd, name.c_str(), kFolder);  // NOLINT(cppcoreguidelines-pro-type-vararg)
        if (below >= 0) {
            close(fd);
            fd = below;
            return true;
        }
    }
    stuck = !removedAny && !entries(fd).empty();
    return false;
}

}  // namespace

std::string temporaryFolder() {
    const char* const temporary = std::getenv("TMPDIR");
    return temporary != nullptr && temporary[0] == '/' ? temporary : "/tmp";
}

std::vector<const std::string*> PrivateFolder::folders() const {
    std::vector<const std::string*> made{&work, &temporary, &crash, &home, &queues};
    for (const Covered& each : covered) {
        made.push_back(&each.own);
    }
    return made;
}

std::optional<PrivateFolder> makePrivateFolder() {
    std::string root = temporaryFolder() + "/dravel-host-check.XXXXXX";
    if (mkdtemp(root.data()) == nullptr) {
        return std::nullopt;
    }
    PrivateFolder folder{root, root + "/work", root + "/tmp", root + "/crash", root + "/home",
                         root + "/mqueue",
                         {}, {}};
    // Each folder that every process may write to, once: /var/lock is most often a link to /run/lock.
    std::set<std::string> resolved;
    for (const auto& [shared, own] : {std::pair<std::string, std::string>{"/tmp", "/system-tmp"}, {"/var/tmp", "/var-tmp"},
                                      {"/dev/shm", "/dev-shm"}, {"/run/lock", "/run-lock"}, {"/var/lock", "/var-lock"}}) {
        std::array<char, PATH_MAX> real{};
        if (realpath(shared.c_str(), real.data()) == nullptr || resolved.insert(real.data()).second) {
            folder.covered.push_back({shared, root + own});
        }
    }
    for (const std::string* const each : folder.folders()) {
        if (mkdir(each->c_str(), S_IRWXU) != 0) {
            removeTree(root);
            return std::nullopt;
        }
    }
    return folder;
}

std::set<std::string> keptVisible(const std::string& shared, const std::vector<std::string>& needed) {
    std::set<std::string> names;
    const std::string above = shared + "/";
    for (const std::string& path : needed) {
        std::array<char, PATH_MAX> real{};
        for (const std::string& each : {path, std::string(realpath(path.c_str(), real.data()) == nullptr ? "" : real.data())}) {
            if (each.compare(0, above.size(), above) == 0 && each.size() > above.size()) {
                names.insert(each.substr(above.size(), each.find('/', above.size()) - above.size()));
            }
        }
    }
    return names;
}

std::vector<std::string> namesIn(const std::string& folder) {
    const int fd = open(folder.c_str(), kFolder);  // NOLINT(cppcoreguidelines-pro-type-vararg)
    if (fd < 0) {
        return {};
    }
    std::vector<std::string> names = entries(fd);
    close(fd);
    return names;
}

bool removeTree(const std::string& folder) {
    int fd = open(folder.c_str(), kFolder);  // NOLINT(cppcoreguidelines-pro-type-vararg)
    if (fd < 0) {
        return rmdir(folder.c_str()) == 0;
    }
    // Down into the first folder that is not empty, up again once it is, until the top one is empty.
    struct stat top {};
    fstat(fd, &top);
    for (;;) {
        bool stuck = false;
        if (descend(fd, stuck)) {
            continue;
        }
        struct stat here {};
        fstat(fd, &here);
        if (stuck || (here.st_dev == top.st_dev && here.st_ino == top.st_ino)) {
            break;
        }
        const int above = openat(fd, "..", kFolder & ~O_NOFOLLOW);  // NOLINT(cppcoreguidelines-pro-type-vararg)
        close(fd);
        if (above < 0) {
            return false;
        }
        fd = above;
    }
    close(fd);
    return rmdir(folder.c_str()) == 0;
}

}  // namespace hostcheck
