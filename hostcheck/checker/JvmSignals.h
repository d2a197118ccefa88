#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hostcheck {

// The JVM's handlers of the signals it relies on, watched from the moment the JVM is up: a host that replaces
// one leaves a broker's JVM to crash or hang at the next null check, stack overflow or safepoint. They are read
// from the kernel itself, as the JVM's signal-chaining library (libjsig.so) answers sigaction with the
// handlers it keeps for chaining, not with those in place.
class JvmSignals {
public:
    // Records the handlers in place now; jdkHome names the signal-chaining library in the advice.
    explicit JvmSignals(std::string jdkHome);

    // Which handlers were replaced since they were recorded or last reported, or that the JVM warned of one,
    // with what to do; empty when they are all still the JVM's.
    std::string replaced();

private:
    struct Handler {
        int signal;
        const char* name;
        void (*function)(int);
        unsigned long flags;
    };
    std::vector<Handler> recorded_;
    std::string jdkHome_;
    int warningsBefore_ = 0;
};

// Whether a line the JVM printed is its own warning that a handler it installed was replaced.
bool warnsOfReplacedHandler(std::string_view line);

}  // namespace hostcheck
