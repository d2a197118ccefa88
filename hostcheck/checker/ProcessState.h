#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace hostcheck {

// What the JVM and Java code rely on process-wide, and on the thread that calls the host, read as words: taken
// once the JVM is up and before anything of the host's is loaded, then compared as each check ends. Each field
// is a line of one table (ProcessState.cpp): its name, its reader and what a broker meets when it changed. A
// field reads as entries (a signal's action, a resource's limits, a variable), each of them words; one that
// cannot be read now (no /proc, say) is not compared, and said so.
class ProcessState {
public:
    using Entries = std::map<std::string, std::string>;
    using Reading = std::optional<Entries>;

    // Reads every field now; jdkHome names the JVM's signal-chaining library in the advice, and the fields in
    // accepted are read but never fail.
    ProcessState(std::string jdkHome, std::vector<std::string> accepted);

    // The calling thread's own fields alone, read now on this thread, accepted as this state accepts them: for
    // a thread that calls the host and ends with its check.
    ProcessState ofThisThread() const;

    // What changed since it was read or last reported, field by field, before and after in words (masked by
    // masked) with what a broker would meet; empty when nothing did. What is read becomes the state that later
    // checks are compared with, so that each change is reported once, under the check it happened in.
    std::string changed(const std::function<std::string(const std::string&)>& masked);

    // The fields that could not be read at the last comparison, ", "-separated; empty when all were.
    const std::string& unread() const { return unread_; }

private:
    ProcessState(std::string jdkHome, std::vector<std::string> accepted, bool threadOnly);

    bool threadOnly_ = false;
    std::string jdkHome_;
    std::vector<std::string> accepted_;
    std::vector<Reading> fields_;  // in the table's order
    std::set<std::string> reported_;  // "FIELD:ENTRY" of every change reported
    std::string unread_;
};

// The fields' names, for --allow-state: "signals, signal-mask, ...".
std::string stateFieldNames();
bool isStateField(const std::string& name);

}  // namespace hostcheck
