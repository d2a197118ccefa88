// dravel-host-check: checks, on the broker's machine and before a deployment, that the host this build was
// made for provides what libDravel.so relies on, and that the bridge answers as the host does.
#include <unistd.h>

#include <array>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "Checks.h"
#include "Jvm.h"
#include "Probes.h"
#include "Report.h"

namespace {

using hostcheck::Keys;

constexpr int kUsage = 2;

// Where this program finds its parts: installed, relative to its own folder, or in the build tree.
struct Layout {
    std::string probes;       // libdravel-host-probes.so
    std::string jar;          // the JDBCParameters class
    std::string libraryPath;  // the folder that holds libDravel.so, for java.library.path
};

Layout layout() {
    std::array<char, 4096> path{};
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
    std::string folder = length > 0 ? std::string(path.data(), static_cast<std::size_t>(length)) : std::string(".");
    folder.resize(folder.rfind('/'));
    Layout installed{folder + "/" DRAVEL_CHECK_PROBES_INSTALLED, folder + "/" DRAVEL_CHECK_JAR_INSTALLED,
                     folder + "/" DRAVEL_CHECK_LIBRARY_PATH_INSTALLED};
    // The jar alone decides: if it is at its installed place, the installed set is used whole,
    // else the build tree's, whose files aren't looked for here.
    if (access(installed.jar.c_str(), F_OK) == 0) {
        return installed;
    }
    return {folder + "/" DRAVEL_CHECK_PROBES_BUILT, folder + "/" DRAVEL_CHECK_JAR_BUILT,
            folder + "/" DRAVEL_CHECK_LIBRARY_PATH_BUILT};
}

struct Options {
    std::string jdk = DRAVEL_CHECK_JDK;
    std::string libraryPath;  // empty: the installation's
    bool allowDefault = false;
    std::vector<Keys> resources;
    std::vector<Keys> named;
};

void printUsage(std::ostream& out) {
    out << "usage: dravel-host-check [--jdk DIR] [--library-path DIR] [--allow-default]\n"
           "                         [--resource KEY DATABASE IDENTITY]... [--named KEY1 KEY2 KEY3]...\n"
           "  Checks the host that libDravel.so was built for, in a JVM started here with -Xcheck:jni, which\n"
           "  loads libDravel.so as the broker's does: System.loadLibrary(\"Dravel\") from java.library.path.\n"
           "  --jdk DIR           the JDK whose JVM runs the checks (default " DRAVEL_CHECK_JDK ")\n"
           "  --library-path DIR  the JVM's java.library.path (default: where this installation's libDravel.so is)\n"
           "  --allow-default     a --resource passes with the database's default credentials too\n"
           "  --resource ...      credentials to ask for through the bridge and of the host; repeatable\n"
           "  --named ...         named external resource data to ask for likewise; repeatable\n"
           "  Exit status: 0 all checks passed, 1 some failed, 2 bad usage.\n";
}

// Reads three arguments from at on; parse() makes sure that they exist before it calls.
Keys keysAt(char** arguments, int at) {
    Keys keys;
    keys.given = {arguments[at], arguments[at + 1], arguments[at + 2]};
    return keys;
}

// Walks the arguments once, moving at past each option's values. A repeated --jdk or
// --library-path keeps its last value, while --resource and --named add up. A value is taken as it
// stands, even one that begins with "--".
std::optional<Options> parse(int count, char** arguments) {
    Options options;
    for (int at = 1; at < count; ++at) {
        const std::string option = arguments[at];
        if (option == "--jdk" && at + 1 < count) {
            options.jdk = arguments[++at];
        } else if (option == "--library-path" && at + 1 < count) {
            options.libraryPath = arguments[++at];
        } else if (option == "--allow-default") {
            options.allowDefault = true;
        } else if ((option == "--resource" || option == "--named") && at + 3 < count) {
            (option == "--resource" ? options.resources : options.named).push_back(keysAt(arguments, at + 1));
            // With --resource A B C as the whole command line, count is 5 and at is 1, so at + 3 =
            // 4 is in range. Without C, count is 4 and the option ends in the error below.
            at += 3;
        } else {
            std::cerr << "dravel-host-check: " << option << ": unknown option, or too few values after it\n";
            return std::nullopt;
        }
    }
    return options;
}

// The checks that ask the bridge and the host, each skipped, with the reason, when what it needs failed.
void checkEntryPoints(hostcheck::Report& report, JNIEnv* env, const hostcheck::Probes& probes, const Options& options,
                      const char* notRun) {
    // With notRun set, checkListSize() is not called and listSound is true without meaning
    // anything, so the loop over the named keys must test notRun too. Otherwise the list is
    // checked even if no --named keys were given.
    const bool listSound = notRun != nullptr || hostcheck::checkListSize(report, probes, options.named);
    for (const Keys& keys : options.resources) {
        if (notRun == nullptr) {
            hostcheck::checkResource(report, env, probes, keys, options.allowDefault);
        } else {
            report.skipped(hostcheck::resourceCheck(keys), notRun);
        }
    }
    for (const Keys& keys : options.named) {
        if (notRun == nullptr && listSound) {
            hostcheck::checkNamed(report, env, probes, keys);
        } else {
            // An earlier cause takes precedence over the failed list, which holds back the --named
            // checks but not the --resource ones.
            report.skipped(hostcheck::namedCheck(keys), notRun != nullptr ? notRun : "not run: the host's list failed");
        }
    }
    // Puts an entry in the report, so that a run without keys doesn't read as if the entry points
    // had been tried.
    if (options.resources.empty() && options.named.empty()) {
        report.skipped("the bridge's entry points", "no --resource or --named keys were given");
    }
}

}  // namespace

// Gives 2 for arguments or keys that can't be used, 1 for a failure and 0 otherwise. --help works
// as the sole argument; as an option beside others, parse() rejects it as unknown.
int main(int count, char** arguments) {
    if (count == 2 && std::strcmp(arguments[1], "--help") == 0) {
        printUsage(std::cout);
        return 0;
    }
    std::optional<Options> options = parse(count, arguments);
    if (!options) {
        printUsage(std::cerr);
        return kUsage;
    }
    const Layout parts = layout();
    const std::string libraryPath = options->libraryPath.empty() ? parts.libraryPath : options->libraryPath;

    hostcheck::Report report;
    const hostcheck::Jvm jvm(options->jdk, parts.jar, libraryPath);
    if (jvm.env() == nullptr) {
        report.failed("JVM with -Xcheck:jni", jvm.error());
        std::cout << report.summary() << std::endl;
        return 1;
    }
    // Decoding takes the JVM's env, so bad keys are found after the JVM has started, not in
    // parse(). The loop goes over pointers so that the keys in options are handed on themselves,
    // not copies of the lists.
    for (std::vector<Keys>* keys : {&options->resources, &options->named}) {
        for (Keys& each : *keys) {
            if (!hostcheck::decodeKeys(jvm.env(), each)) {
                printUsage(std::cerr);
                return kUsage;
            }
        }
    }
    const bool bridgeLoads = hostcheck::checkBridgeLoads(report, jvm.env(), libraryPath);

    // Declared after jvm, so it is destroyed while the JVM object still exists.
    const hostcheck::Probes probes(parts.probes);
    // The first cause that keeps the entry point checks from running, null while they may run. A
    // later cause doesn't replace it.
    const char* notRun = nullptr;
    if (!probes.loaded()) {
        report.failed("the host's libraries load (with this check's probes)", probes.error());
        notRun = "not run: the host's libraries did not load";
    } else {
        // The count is compared with its earlier value, not with zero, so that complaints made
        // before the string checks aren't blamed on them.
        const int complaintsBefore = hostcheck::Jvm::complaints();
        if (!probes.strings(report, jvm.env())) {
            notRun = "not run: the host's strings failed";
        } else if (hostcheck::Jvm::complaints() != complaintsBefore) {
            report.failed("createString under the JNI checker", "the JNI checker complained (see its output above)");
            notRun = "not run: the host's strings failed";
        }
    }
    // bridgeLoads is known earlier but weighed last, so that a host failure is named as the cause
    // when both occur.
    if (notRun == nullptr && !bridgeLoads) {
        notRun = "not run: libDravel.so did not load";
    }
    checkEntryPoints(report, jvm.env(), probes, *options, notRun);
    std::cout << report.summary() << std::endl;
    return report.failures() == 0 ? 0 : 1;
}
