#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace hostcheck {

// The keys of one --OPTION of a native (for --resource the resource key, database name and identity), as given.
using GivenKeys = std::vector<std::string>;

struct Options {
    std::string jdk;
    std::string libraryPath;  // java.library.path; empty until resolved: the installation's
    bool allowDefault = false;
    bool allowEmpty = false;
    bool allowStandin = false;
    bool showHostOutput = false;
    bool entryPointsOnly = false;  // no keys given, on purpose: the bridge's entry points alone are checked
    double timeoutSeconds = 300;
    double quietPauseSeconds = 1;  // the host stays loaded this long after the last check, before the JVM ends
    std::vector<std::string> allowedState;  // fields of the process's state whose change passes
    int threads = 4;
    int rounds = 10;
    // Measures that may pass unmeasured, by name (--allow-unmeasured NAME: a leak measure's, or "isolation").
    std::vector<std::string> allowUnmeasured;
    bool allowsUnmeasured(const std::string& name) const {
        for (const std::string& each : allowUnmeasured) {
            if (each == name) {
                return true;
            }
        }
        return false;
    }
    // For each native of JDBCParameters, in the order of dravel::natives::kAll, the keys of its every option.
    std::vector<std::vector<GivenKeys>> keys;
};

void printUsage(std::ostream& out, const std::string& defaultJdk);

// The command line's options, with relative folders made absolute; none, having said in one line what is
// wrong, for bad usage (also no keys at all, but for --entry-points-only). help is set for --help alone.
std::optional<Options> parseOptions(int count, char** arguments, const std::string& defaultJdk, bool& help);

}  // namespace hostcheck
