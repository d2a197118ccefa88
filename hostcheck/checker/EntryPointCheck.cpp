// Every entry point of the bridge, asked with keys that name nothing, against the host's own answer.
#include "checker/Checks.h"

namespace hostcheck {

// One check covers the whole table: the first native that fails ends it, and the calls gathered
// from the natives before it are dropped with the empty return.
std::vector<Call> checkEntryPoints(CheckRecords& report, JNIEnv* env, const Probes& probes) {
    const std::string check = "the bridge's entry points answer as the host does, for keys that name nothing";
    report.begin(check);
    const std::vector<std::string> nothingWords = {"dravel-host-check: no such key", "dravel-host-check: no such database",
                                                   "no such identity"};
    std::vector<Call> calls;
    std::string names;
    for (const Native& native : natives()) {
        Keys nothing;
        // A native with more keys than there are words gets numbered ones: the fourth key, part 3,
        // ends in "no such key 4".
        for (std::size_t part = 0; part < native.table.keys; ++part) {
            const std::string word = part < nothingWords.size()
                                         ? nothingWords.at(part)
                                         : "dravel-host-check: no such key " + std::to_string(part + 1);
            nothing.given.push_back(word);
            // The words are ASCII, so each byte is one UTF-16 unit and the JVM's decoder is not
            // needed.
            nothing.units.emplace_back(word.begin(), word.end());
        }
        const Probes::Answer host = probes.ask(native.table, nothing.units);
        // Sent before the bridge is asked, so that the supervisor has the values to mask before a
        // line about the comparison goes out.
        report.secrets(host.values);
        if (host.held == Probes::Answer::Held::threw) {
            report.failed(check, kHostThrew);
            return {};
        }
        std::string trouble;
        Answer bridge = askBridge(env, native, nothing.units, trouble);
        if (trouble.empty()) {
            trouble = native.differs(bridge, host);
        }
        if (!trouble.empty()) {
            report.failed(check, std::string(native.table.name) + ": " + trouble);
            return {};
        }
        calls.push_back({&native, nothing, std::move(bridge)});
        // The last native is known by its address, so the loop must take natives by reference.
        // Three names give "a, b and c".
        names += std::string(names.empty() ? "" : &native == &natives().back() ? " and " : ", ") + native.table.name;
    }
    report.passed(check, names);
    return calls;
}

}  // namespace hostcheck
