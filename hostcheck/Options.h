#pragma once

#include <array>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace hostcheck {

// The keys of one --resource (resource key, database name, identity) or --named (three keys), as given.
using GivenKeys = std::array<std::string, 3>;

struct Options {
    std::string jdk;
    std::string libraryPath;  // java.library.path; empty until resolved: the installation's
    bool allowDefault = false;
    bool allowEmpty = false;
    bool allowStandin = false;
    bool showHostOutput = false;
    double timeoutSeconds = 300;
    int threads = 4;
    int rounds = 10;
    std::vector<GivenKeys> resources;
    std::vector<GivenKeys> named;
};

void printUsage(std::ostream& out, const std::string& defaultJdk);

// The command line's options, with relative folders made absolute; none, having said what to give, for bad
// usage. help is set for --help alone.
std::optional<Options> parseOptions(int count, char** arguments, const std::string& defaultJdk, bool& help);

}  // namespace hostcheck
