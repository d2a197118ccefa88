// dravel-host-check: checks, on the broker's machine and before a deployment, that the host this build was
// made for provides what libDravel.so relies on, and that the bridge answers as the host does. The checks run
// in a process of their own, which the host may crash, end or stall; this one only supervises it, judges how
// it ended and writes the report.
#include <sys/auxv.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "checker/Child.h"
#include "supervisor/CrashLog.h"
#include "supervisor/LibraryFile.h"
#include "common/Options.h"
#include "common/Shown.h"
#include "supervisor/Supervisor.h"
#include "supervisor/Transcript.h"

namespace {

using namespace hostcheck;

constexpr int kUsage = 2;

// Where this program finds its parts: installed, relative to its own folder, or in the build tree.
struct Layout {
    std::string probes;       // libdravel-host-probes.so
    std::string jar;          // the JDBCParameters class
    std::string libraryPath;  // the folder that holds libDravel.so, for java.library.path
};

// This program's folder: from /proc, or, where there is none (a chroot), from the name it was started by.
std::string ownFolder() {
    std::array<char, PATH_MAX> path{};
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
    std::string program = length > 0 ? std::string(path.data(), static_cast<std::size_t>(length)) : std::string();
    if (program.empty()) {
        // The kernel's pointer, as an integer.
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast,performance-no-int-to-ptr)
        const auto* const started = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
        if (started != nullptr && realpath(started, path.data()) != nullptr) {
            program = path.data();
        }
    }
    const std::size_t slash = program.rfind('/');
    return slash == std::string::npos ? std::string() : program.substr(0, slash);
}

Layout layout(const std::string& folder) {
    Layout installed{folder + "/" DRAVEL_CHECK_PROBES_INSTALLED, folder + "/" DRAVEL_CHECK_JAR_INSTALLED,
                     folder + "/" DRAVEL_CHECK_LIBRARY_PATH_INSTALLED};
    if (access(installed.jar.c_str(), F_OK) == 0) {
        return installed;
    }
    return {folder + "/" DRAVEL_CHECK_PROBES_BUILT, folder + "/" DRAVEL_CHECK_JAR_BUILT,
            folder + "/" DRAVEL_CHECK_LIBRARY_PATH_BUILT};
}

// The libDravel.so that System.loadLibrary would find first on the path, or empty.
std::string bridgeOnPath(const std::string& libraryPath) {
    std::istringstream folders(libraryPath);
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        std::string candidate = folder + "/libDravel.so";
        if (!folder.empty() && access(candidate.c_str(), F_OK) == 0) {
            return candidate;
        }
    }
    return "";
}

// What the file says it is, shown on the first line; and, as a check, that it is a bridge built for a host.
void checkIdentity(Transcript& transcript, const std::string& path, const Options& options, std::string& runpath) {
    const std::string check = "libDravel.so is a bridge built for a host";
    if (path.empty()) {
        std::cout << "dravel-host-check: no libDravel.so in " << escaped(options.libraryPath) << std::endl;
        return;  // the JVM's load check says what is wrong
    }
    std::string error;
    const std::optional<LibraryFile> file = readLibraryFile(path, error);
    if (!file) {
        std::cout << "dravel-host-check: " << escaped(path) << " " << error << std::endl;
        transcript.failed(check, path + " " + error);
        return;
    }
    runpath = file->runpath;
    // Where the loader looks for the host's libraries, as README's install steps ask the operator to check; the
    // loader takes $ORIGIN from the file that a link names.
    std::array<char, PATH_MAX> real{};
    const std::string realFile = realpath(path.c_str(), real.data()) == nullptr ? path : std::string(real.data());
    std::cout << "dravel-host-check: " << escaped(path) << " has the loader look for the host's libraries in RUNPATH "
              << (runpath.empty() ? std::string("none") : escaped(runpath)) << " ($ORIGIN: "
              << escaped(realFile.substr(0, realFile.rfind('/'))) << "), then the system's folders" << std::endl;
    if (file->identity.empty()) {
        std::cout << "dravel-host-check: " << escaped(path) << " carries no identity note" << std::endl;
        transcript.failed(check,
                          "it carries no identity note (readelf -n shows none): it is not a libDravel.so built "
                          "by this project, or one older than this check");
        return;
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
}

std::string signalName(int signal) {
    const char* const name = sigabbrev_np(signal);
    return name == nullptr ? "signal " + std::to_string(signal) : std::string("SIG") + name;
}

std::string seconds(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// A check of its own for an ending that is not the checks' own: what ended the process, and when.
void reportEnding(Transcript& transcript, const Ending& ending, const std::string& folder, double timeout) {
    const std::string check = "the checks run to their end";
    const std::string during = " during " + transcript.current();
    const std::string crash =
        ending.kind == Ending::exited || ending.kind == Ending::signalled ? crashPlace(folder) : "";
    if (!crash.empty()) {
        // The JVM's error handler ends the process after its log, with a status or a signal of its own.
        transcript.failed(check, "the JVM crashed: " + crash + "," + during +
                                     " (its error log, which holds the process's memory, is not kept)");
        return;
    }
    switch (ending.kind) {
        case Ending::reported:
        case Ending::badUsage:
            return;
        case Ending::exited:
            transcript.failed(check, "the process ended with exit status " + std::to_string(ending.code) + during +
                                         ", before the checks had ended: something in it (the host, most likely) "
                                         "ended the process, as it would end the broker's");
            return;
        case Ending::signalled:
            transcript.failed(check, "the process was ended by " + signalName(ending.code) + during +
                                         (ending.code == SIGABRT ? " (abort() was called)" : ""));
            return;
        case Ending::timedOut:
            transcript.failed(
                check,
                "the checks did not end within " + seconds(timeout) + " seconds and were stopped" + during +
                    ": what did not return there (a host lookup, most likely) would stall the broker's node; give "
                    "--timeout for a slower host");
            return;
        case Ending::interrupted:
            transcript.failed(check, "interrupted by " + signalName(ending.code) + during);
            return;
        case Ending::notStarted:
            transcript.failed(check, "the checks could not be started: " + ending.message);
            return;
    }
}

// A folder for this run alone (mode 0700): the JVM's crash log and anything the checked process writes.
std::string privateFolder() {
    const char* const temporary = std::getenv("TMPDIR");
    std::string pattern =
        std::string(temporary != nullptr && temporary[0] == '/' ? temporary : "/tmp") + "/dravel-host-check.XXXXXX";
    return mkdtemp(pattern.data()) == nullptr ? std::string() : pattern;
}

}  // namespace

int main(int count, char** arguments) {
    bool help = false;
    std::optional<Options> options = parseOptions(count, arguments, DRAVEL_CHECK_JDK, help);
    if (!options) {
        printUsage(help ? std::cout : std::cerr, DRAVEL_CHECK_JDK);
        return help ? 0 : kUsage;
    }
    Transcript transcript(options->showHostOutput);
    const std::string own = ownFolder();
    if (own.empty()) {
        transcript.failed("dravel-host-check finds its own parts",
                          "it cannot tell its own folder (no /proc/self/exe, "
                          "and the name it was started by does not resolve)");
        transcript.finish();
        return 1;
    }
    const Layout parts = layout(own);
    if (options->libraryPath.empty()) {
        options->libraryPath = parts.libraryPath;
    }
    Setup setup{*options, parts.probes, parts.jar, "", privateFolder()};
    checkIdentity(transcript, bridgeOnPath(options->libraryPath), *options, setup.runpath);
    if (const std::string variables = jvmOptionVariables(); !variables.empty()) {
        std::cout << "dravel-host-check: ignoring " << variables
                  << " from the environment, so that they change nothing the checks load" << std::endl;
    }
    if (setup.crashFolder.empty()) {
        transcript.failed("a private folder for the checks",
                          std::string("none could be made: ") + std::strerror(errno));
        transcript.finish();
        return 1;
    }
    const Ending ending = supervise([&setup](const ChannelWriter& channel) { runChecks(channel, setup); },
                                    setup.crashFolder, options->timeoutSeconds, transcript);
    reportEnding(transcript, ending, setup.crashFolder, options->timeoutSeconds);
    if (ending.leftovers > 0) {
        transcript.failed("the checks leave no process behind",
                          "processes that the checked process started (" + std::to_string(ending.leftovers) +
                              " in all) were still there when it ended, and were killed: the host started them, "
                              "and the broker's process would keep them");
    }
    removeFolder(setup.crashFolder);
    if (ending.kind == Ending::badUsage) {
        std::cerr << "dravel-host-check: " << escaped(ending.message) << "\n";
        printUsage(std::cerr, DRAVEL_CHECK_JDK);
        return kUsage;
    }
    transcript.finish();
    return transcript.failures() == 0 ? 0 : 1;
}
