#pragma once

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
void runChecks(const ChannelWriter& channel, const Setup& setup);

}  // namespace hostcheck
