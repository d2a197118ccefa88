// dravel-host-check: checks, on the broker's machine and before a deployment, that the host this build was
// made for provides what libDravel.so relies on, and that the bridge answers as the host does. The checks run
// in a process of their own, which the host may crash, end or stall; this one only supervises it, judges how
// it ended and writes the report.
#include <sys/auxv.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <set>
#include <string>

#include "checker/CheckingProcess.h"
#include "supervisor/EndingReport.h"
#include "supervisor/IdentityCheck.h"
#include "supervisor/IpcObjects.h"
#include "common/LibraryPath.h"
#include "supervisor/PrivateFolder.h"
#include "common/Options.h"
#include "common/TerminalEscapes.h"
#include "supervisor/Supervisor.h"
#include "supervisor/Transcript.h"

namespace {

using namespace hostcheck;

constexpr int kUsage = 2;

// After a usage error's line: where the usage is.
void pointAtHelp() { std::cerr << "dravel-host-check: run dravel-host-check --help for the usage\n"; }

// The exit status once the report is written: 1 whatever it says, with a line on standard error, when it could
// not be written whole (standard output closed, or full).
int written(int status) {
    if (std::cout.flush() && std::ferror(stdout) == 0) {
        return status;
    }
    // A write of one more byte, for the reason: it fails as the report's did.
    const int reason = ::write(STDOUT_FILENO, "\n", 1) < 0 ? errno : EIO;
    std::cerr << "dravel-host-check: the report could not be written to standard output: " << std::strerror(reason)
              << "\n";
    return 1;
}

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

// Words separated by any of the separators, the empty ones left out.
std::vector<std::string> split(const std::string& text, const char* separators) {
    std::vector<std::string> words;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find_first_of(separators, start), text.size());
        if (end > start) {
            words.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return words;
}

// What the checks reach by path, which covering the folders every process may write to must leave visible.
std::vector<std::string> neededPaths(const PrivateFolder& folder, const Setup& setup, const std::string& own) {
    std::vector<std::string> needed{folder.root, own, setup.jar, setup.probes, setup.options.jdk};
    for (const std::string& each : split(setup.options.libraryPath, ":")) {
        needed.push_back(each);
    }
    for (const std::string& each : split(setup.runpath, ":")) {
        needed.push_back(each);
    }
    for (const char* const variable : {"LD_LIBRARY_PATH", "LD_PRELOAD"}) {
        const char* const value = std::getenv(variable);
        for (const std::string& each : split(value == nullptr ? "" : value, ": ")) {
            needed.push_back(each);
        }
    }
    return needed;
}

// What the host left where it could write, by name: it goes with the private folder.
void reportLeftFiles(Transcript& transcript, const PrivateFolder& folder) {
    std::string left;
    std::vector<std::pair<std::string, const std::string*>> places{
        {"its working folder", &folder.work}, {"its TMPDIR", &folder.temporary}, {"its HOME", &folder.home}};
    for (const Covered& covered : folder.covered) {
        places.emplace_back(covered.shared, &covered.own);
    }
    // The folder above those is the host's to reach too: what it holds besides the folders made is the host's.
    std::set<std::string> made;
    for (const std::string* const own : folder.folders()) {
        made.insert(own->substr(folder.root.size() + 1));
    }
    places.emplace_back("the folder above its TMPDIR", &folder.root);
    for (const auto& [where, path] : places) {
        std::string names;
        const std::set<std::string> kept = path == &folder.root ? made : keptVisible(where, folder.needed);
        for (const std::string& name : namesIn(*path)) {
            if (kept.count(name) == 0) {
                names += (names.empty() ? "" : ", ") + transcript.masked(name);  // a name may hold a secret too
            }
        }
        if (!names.empty()) {
            left.append(left.empty() ? "" : "; ").append("in ").append(where).append(": ").append(names);
        }
    }
    if (!left.empty()) {
        transcript.failed("the checks leave no file behind",
                          "the checked process left files (not shown, as they may hold a secret; their names masked), " + left +
                              ": removed with this run's private folder, but the broker's would keep them");
    }
}

// What the host left in the checking process's IPC namespace, by kind and key or name: it ends with the
// namespace, but the broker's machine would keep it.
void reportLeftIpc(Transcript& transcript, const Ending& ending, const Options& options) {
    if (!ending.ipcListed) {
        return;  // in this program's namespaces: said in the report's first lines
    }
    const std::string check = "the checks leave nothing in System V IPC or POSIX message queues";
    const std::string names = ipcNames(ending.ipcLeft, [&transcript](const std::string& name) { return transcript.masked(name); });
    if (!names.empty()) {
        transcript.failed(check, "the checked process left " + names +
                                     (ending.ipcUnmeasured.empty() ? "" : " (and " + ending.ipcUnmeasured + ")") +
                                     ": removed with its IPC namespace, but the broker's machine would keep them");
    } else if (ending.ipcUnmeasured.empty()) {
        return;
    } else if (options.allowsUnmeasured("ipc")) {
        transcript.skipped(check, "not measured here: " + ending.ipcUnmeasured + " (--allow-unmeasured ipc)");
    } else {
        transcript.failed(check, "not measured here: " + ending.ipcUnmeasured +
                                     ": what the host leaves there would pass unseen; give --allow-unmeasured ipc to "
                                     "pass without it");
    }
}

}  // namespace

int main(int count, char** arguments) {
    // The clock starts before anything is read from the paths the operator gave.
    const auto started = std::chrono::steady_clock::now();
    bool help = false;
    std::optional<Options> options = parseOptions(count, arguments, DRAVEL_CHECK_JDK, help);
    if (help) {
        printUsage(std::cout, DRAVEL_CHECK_JDK);
        return written(0);
    }
    if (!options) {
        pointAtHelp();
        return kUsage;
    }
    Transcript transcript(options->showHostOutput);
    const std::string own = ownFolder();
    if (own.empty()) {
        transcript.failed("dravel-host-check finds its own parts",
                          "it cannot tell its own folder (no /proc/self/exe, "
                          "and the name it was started by does not resolve)");
        transcript.finish();
        return written(1);
    }
    const Layout parts = layout(own);
    if (options->libraryPath.empty()) {
        options->libraryPath = parts.libraryPath;
    }
    const Deadline deadline =
        started + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                      std::chrono::duration<double>(options->timeoutSeconds));
    Setup setup{*options, parts.probes, parts.jar, "", ""};
    if (!checkIdentity(transcript, bridgeOnPath(options->libraryPath), *options, setup.runpath)) {
        transcript.finish();
        return written(1);
    }
    if (const std::string variables = jvmOptionVariables(); !variables.empty()) {
        std::cout << "dravel-host-check: ignoring " << variables
                  << " from the environment, so that they change nothing the checks load" << std::endl;
    }
    std::optional<PrivateFolder> folder = makePrivateFolder();
    if (!folder) {
        const char* const reason = std::strerror(errno);
        transcript.failed("a private folder for the checks",
                          "none could be made in " + temporaryFolder() + " (from TMPDIR, or /tmp where TMPDIR names " +
                              "no absolute folder): " + reason + "; set TMPDIR to a folder this user may write");
        transcript.finish();
        return written(1);
    }
    setup.crashFolder = folder->crash;
    folder->needed = neededPaths(*folder, setup, own);
    const Ending ending = supervise([&setup](const ChannelWriter& channel) { return runChecks(channel, setup); }, *folder,
                                    deadline, transcript);
    if (!ending.shared.empty()) {
        std::cout << "dravel-host-check: the checked process shares this program's namespaces, as "
                  << ending.shared
                  << ": a hostile host could stop or signal this program, or reach the operator's terminal, and "
                     "what it leaves in System V IPC or as POSIX message queues is not named" << std::endl;
    }
    if (!ending.weaker.empty()) {
        std::cout << "dravel-host-check: the checked process is isolated less than its namespaces allow: "
                  << escaped(ending.weaker) << std::endl;
    }
    // Less isolation than namespaces give, or none: what the host leaves may pass unseen.
    const std::string weaker = ending.shared.empty()
                                   ? ending.weaker
                                   : "it shares this program's namespaces, as " + ending.shared +
                                         ", so what it leaves in System V IPC, POSIX message queues and the folders "
                                         "every process may write to is not seen";
    if (!weaker.empty()) {
        const std::string check = "the checked process is isolated as far as its namespaces allow";
        if (options->allowsUnmeasured("isolation")) {
            transcript.skipped(check, weaker + " (--allow-unmeasured isolation)");
        } else {
            transcript.failed(check, weaker + ": what the checks count of its processes and files may be "
                                              "false; give --allow-unmeasured isolation to pass without it");
        }
    }
    reportEnding(transcript, ending, *folder, options->timeoutSeconds);
    if (!ending.uncounted.empty()) {
        transcript.failed("the checks leave no process behind",
                          "not counted: " + ending.uncounted + ": what the host leaves running would pass unseen");
    } else if (ending.leftovers > 0) {
        transcript.failed("the checks leave no process behind",
                          "processes that the checked process started (" + std::to_string(ending.leftovers) +
                              " in all) were still running when it ended, and were killed: the host started them, "
                              "and the broker's process would keep them");
    }
    reportLeftFiles(transcript, *folder);
    reportLeftIpc(transcript, ending, *options);
    if (!removeTree(folder->root)) {
        transcript.failed("the checks leave no file behind",
                          "this run's private folder " + folder->root + " could not be removed whole: some of it "
                          "remains there");
    }
    if (ending.kind == Ending::badUsage) {
        std::cerr << "dravel-host-check: " << escaped(transcript.masked(ending.message)) << "\n";
        pointAtHelp();
        return kUsage;
    }
    transcript.finish();
    return written(transcript.failures() == 0 ? 0 : 1);
}
