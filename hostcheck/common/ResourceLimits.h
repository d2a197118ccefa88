#pragma once

#include <map>
#include <string>

namespace hostcheck {

// This process's resource limits, by name ("RLIMIT_NOFILE": "soft 1024, hard 524288"), each that can be read.
std::map<std::string, std::string> resourceLimits();

// The limits of after that differ from before's: "RLIMIT_NOFILE soft 1024, hard 524288, now soft 0, hard 0",
// "; "-separated; empty when none does.
std::string changedLimits(const std::map<std::string, std::string>& before,
                          const std::map<std::string, std::string>& after);

}  // namespace hostcheck
