#pragma once

#include <string>
#include <vector>

#include "checker/ProcessState.h"

namespace hostcheck {

// A field of the process's state: one line of stateFields().
struct StateField {
    const char* name;                     // as --allow-state names it
    const char* what;                     // as the report names it
    ProcessState::Reading (*read)();      // none where it cannot be read now
    const char* broker;                   // what a broker meets once it changed; {jdk} is the JDK's home
    bool newEntries;                      // whether an entry that appears is a change (not for descriptors: new
                                          // ones are the leak check's)
    // Whether an entry's change from before to after is the JVM's own doing (none: no change is).
    bool (*jvmsOwn)(const std::string& before, const std::string& after) = nullptr;
    // The field whose entries of the same names this one only repeats once they were reported (none: no field).
    const char* repeats = nullptr;
    bool perThread = false;  // the calling thread's own (its signal mask, say), which no other thread can read
};

// Every field, in the report's order.
const std::vector<StateField>& stateFields();

}  // namespace hostcheck
