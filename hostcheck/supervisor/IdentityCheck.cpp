/*
 * Reads the bridge library as a file, before a JVM loads it, and shows where its host libraries
 * are looked for and which build it is. Then it records one check on whether that build is meant
 * for a real host. The result only says whether to go on: a failed check still returns true,
 * except for a file that is not a regular one.
 */
#include "supervisor/IdentityCheck.h"

#include <array>
#include <climits>
#include <cstdlib>
#include <iostream>
#include <optional>

#include "common/TerminalEscapes.h"
#include "supervisor/LibraryFile.h"

namespace hostcheck {

bool checkIdentity(Transcript& transcript, const std::string& path, const Options& options, std::string& runpath) {
    const std::string check = "libDravel.so is a bridge built for a host";
    if (path.empty()) {
        // No check is recorded for a missing file, and runpath keeps the caller's value.
        std::cout << "dravel-host-check: no libDravel.so in " << escaped(options.libraryPath) << std::endl;
        return true;  // the JVM's load check says what is wrong
    }
    std::string error;
    const std::optional<LibraryFile> file = readLibraryFile(path, error);
    if (!file) {
        std::cout << "dravel-host-check: " << escaped(path) << " " << error << std::endl;
        transcript.failed(check, path + " " + error);
        return error != kNotARegularFile;
    }
    // Handed out before the identity is judged, so the caller has it for a library without a note
    // too.
    runpath = file->runpath;
    // Where the loader looks for the host's libraries, as README's install steps ask the operator to check; the
    // loader takes $ORIGIN from the file that a link names.
    std::array<char, PATH_MAX> real{};
    // If /usr/lib/libDravel.so links to /opt/dravel/libDravel.so, the $ORIGIN shown is
    // /opt/dravel; when the path cannot be resolved, its own folder is shown.
    const std::string realFile = realpath(path.c_str(), real.data()) == nullptr ? path : std::string(real.data());
    std::cout << "dravel-host-check: " << escaped(path) << " has the loader look for the host's libraries in RUNPATH "
              << (runpath.empty() ? std::string("none") : escaped(runpath)) << " ($ORIGIN: "
              << escaped(realFile.substr(0, realFile.rfind('/'))) << "), then the system's folders" << std::endl;
    if (file->identity.empty()) {
        std::cout << "dravel-host-check: " << escaped(path) << " carries no identity note" << std::endl;
        transcript.failed(check,
                          "it carries no identity note (readelf -n shows none): it is not a libDravel.so built "
                          "by this project, or one older than this check");
        return true;
    }
    const std::string host = jsonField(file->identity, "host");
    std::cout << "dravel-host-check: " << escaped(path) << ": Dravel " << escaped(jsonField(file->identity, "version"))
              << ", commit " << escaped(jsonField(file->identity, "commit")) << ", "
              << escaped(jsonField(file->identity, "buildType")) << ", built against "
              << (host == "stand-in" ? std::string("the stand-in host (for tests)") : escaped(host)) << std::endl;
    if (host != "stand-in") {
        transcript.passed(check, "built against " + host);
    } else if (options.allowStandin) {
        transcript.passed(check, "a stand-in build, for tests (--allow-standin)");
    } else {
        transcript.failed(check,
                          "it is a stand-in build, for the project's tests: the broker would get the stand-in's "
                          "empty answers. Build against the broker's host (DRAVEL_HOST_INCLUDE_DIR, "
                          "DRAVEL_HOST_LIBRARIES) and install that build");
    }
    return true;
}

}  // namespace hostcheck
