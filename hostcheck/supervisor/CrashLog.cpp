/*
 * Puts a JVM crash into a few words, taken from the error log, and brings a log that landed in the
 * temporary folder to where it is read. The move has to come first, as the reader looks only in
 * the crash folder. There it takes the first name that starts with hs_err_pid and reads no second
 * log.
 */
#include "supervisor/CrashLog.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include <fstream>
#include <vector>

#include "supervisor/PrivateFolder.h"

namespace hostcheck {
namespace {

std::string pathIn(const std::string& folder, const std::string& name) {
    std::string path = folder;
    path += '/';
    path += name;
    return path;
}

// "# C  [libhost.so.5+0x1139]  lookup(int)+0x9" as "in libhost.so.5, function lookup(int)+0x9".
std::string placeOf(const std::string& frame) {
    // Without a '[' the second search starts at npos and finds nothing either, so such a frame
    // gives an empty place.
    const std::size_t open = frame.find('[');
    const std::size_t close = frame.find(']', open);
    if (open == std::string::npos || close == std::string::npos) {
        return "";
    }
    std::string library = frame.substr(open + 1, close - open - 1);
    // "libhost.so.5+0x1139" has its '+' at 12 and is cut to "libhost.so.5"; without a '+' the name
    // stays whole.
    library.resize(std::min(library.find('+'), library.size()));
    std::string function = frame.substr(close + 1);
    function.erase(0, function.find_first_not_of(' '));
    return "in " + library + (function.empty() ? "" : ", function " + function);
}

}  // namespace

std::string crashPlace(const std::string& folder) {
    for (const std::string& name : namesIn(folder)) {
        if (name.rfind("hs_err_pid", 0) != 0) {
            continue;
        }
        std::ifstream log(pathIn(folder, name));
        std::string line;
        std::string signal;
        while (std::getline(log, line)) {
            if (signal.empty() && line.rfind("#  SIG", 0) == 0) {
                signal = line.substr(3, line.find(' ', 3) - 3);
            }
            if (line.find("Problematic frame:") != std::string::npos && std::getline(log, line)) {
                const std::string place = placeOf(line);
                return (signal.empty() ? "" : signal + " ") + (place.empty() ? "at an unknown place" : place);
            }
        }
        // A log without a frame still gives words, since reportEnding takes an empty answer to
        // mean that there was no crash log.
        return signal.empty() ? "at a place its error log does not name" : signal;
    }
    return "";
}

void gatherStrayLog(int pid, const std::string& temporary, const std::string& folder) {
    const std::string name = "hs_err_pid" + std::to_string(pid) + ".log";
    const std::string stray = pathIn(temporary, name);
    struct stat status {};
    // lstat does not follow a symbolic link, so a link under the log's name is left alone, as is
    // another user's file.
    if (lstat(stray.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != geteuid()) {
        return;
    }
    // Made again, should the host have removed it and the folder above.
    mkdir(folder.substr(0, folder.rfind('/')).c_str(), S_IRWXU);
    mkdir(folder.c_str(), S_IRWXU);
    const std::string kept = pathIn(folder, name);
    if (rename(stray.c_str(), kept.c_str()) != 0) {
        // Another file system: copied, then removed.
        std::ifstream from(stray, std::ios::binary);
        std::ofstream to(kept, std::ios::binary);
        to << from.rdbuf();
        unlink(stray.c_str());
    }
}

}  // namespace hostcheck
