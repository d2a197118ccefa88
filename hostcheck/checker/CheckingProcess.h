#pragma once

#include <functional>
#include <string>

#include "common/Channel.h"
#include "common/Options.h"

namespace hostcheck {

// What the checking process is given.
struct Setup {
    Options options;
    std::string probes;       // libdravel-host-probes.so
    std::string jar;          // the JDBCParameters class
    std::string runpath;      // where libDravel.so has the loader look for the host's libraries
    std::string crashFolder;  // private to this run
};

// Every check that needs the JVM, the bridge or the host, in the checking process: reported on the channel.
// Then the host stays loaded for the quiet pause, a check of its own. What it returns, once the supervisor
// is told that every check was reported, ends the JVM as the broker's ends (nothing, when none started).
std::function<void()> runChecks(const ChannelWriter& channel, const Setup& setup);

}  // namespace hostcheck
