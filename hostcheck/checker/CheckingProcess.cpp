/*
 * Runs the checks in sequence in one process and leaves the JVM up for the caller to end.
 * runChecks starts the JVM, takes the state that later ends of checks are compared with, hangs its
 * hooks on the report and hands over to checkAll. There the keys are decoded, the libraries loaded
 * and the natives asked; the calls that answered as the host does are collected and feed the
 * rounds and the leak check. A library that fails to load turns what depends on it into skipped
 * lines.
 */
#include "checker/CheckingProcess.h"

#include <chrono>
#include <memory>
#include <sstream>
#include <thread>

#include "checker/Checks.h"
#include "checker/Jvm.h"
#include "checker/Leaks.h"
#include "checker/ProcessState.h"
#include "checker/Probes.h"
#include "checker/CheckRecords.h"
#include "checker/ConcurrentRounds.h"

namespace hostcheck {
namespace {

std::vector<Keys> decoded(const std::vector<GivenKeys>& given) {
    std::vector<Keys> keys;
    keys.reserve(given.size());
    for (const GivenKeys& each : given) {
        // The units stay empty here; decodeKeys fills them once there is a JVM to decode with.
        keys.push_back({each, {}});
    }
    return keys;
}

// The keys given for each native, in the order of natives().
using AllKeys = std::vector<std::vector<Keys>>;

void skipAll(CheckRecords& report, const AllKeys& keys, const char* why) {
    report.skipped("the bridge's entry points", why);
    for (std::size_t native = 0; native < keys.size(); ++native) {
        for (const Keys& each : keys[native]) {
            report.skipped(bridgeCheck(natives().at(native), each), why);
        }
    }
}

// The host stays loaded, with nothing asked of it, for the quiet pause: a late fault of a thread of its (a
// crash, a changed handler) shows here, as it would in a broker's process.
void quietPause(CheckRecords& report, ProcessState& state, double seconds) {
    std::ostringstream pause;
    // The stream writes 0.5 as 0.5 and 1 as 1, where std::to_string would put 1.000000 into the
    // check's name.
    pause << seconds;
    const std::string check = "the process's state stays as the JVM relies on it, the host loaded and idle for " +
                              pause.str() + (seconds == 1 ? " second" : " seconds") + " after the last check";
    report.begin(check);
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const std::string changes = state.changed([&report](const std::string& text) { return report.masked(text); });
    if (!changes.empty()) {
        report.failed(check, changes);
    } else {
        // Fields that could not be read are named even in a pass, so that it does not claim more
        // than was compared.
        report.passed(check, state.unread().empty() ? "" : "not read (not compared): " + state.unread());
    }
}

// Every check, in order; false when one found bad usage (the supervisor was told).
bool checkAll(CheckRecords& report, const ChannelWriter& channel, const Setup& setup, Jvm& jvm,
              const ProcessState& state) {
    const Options& options = setup.options;
    JNIEnv* const env = jvm.env();

    AllKeys keys;
    for (const std::vector<GivenKeys>& given : options.keys) {
        keys.push_back(decoded(given));
    }
    // Decoding is finished for the whole command line before the bridge or the host is loaded, so
    // a key that is not UTF-8 ends the run ahead of their checks.
    for (std::vector<Keys>& native : keys) {
        for (Keys& each : native) {
            std::string complaint;
            if (!decodeKeys(env, each, complaint)) {
                channel.send(Record::usage, complaint);
                return false;
            }
        }
    }
    const bool bridgeLoads = checkBridgeLoads(report, env, options.libraryPath, setup.runpath);

    const Probes probes(setup.probes);
    const char* notRun = nullptr;
    if (!probes.loaded()) {
        report.failed("the host's libraries load (with this check's probes)", probes.error());
        notRun = "not run: the host's libraries did not load";
    } else {
        report.begin("the host's string operations");
        if (!probes.strings(report, env)) {
            notRun = "not run: the host's strings failed";
        }
    }
    // The first reason found stands: when the host's libraries failed as well, the skipped lines
    // give that one and not the bridge's.
    if (notRun == nullptr && !bridgeLoads) {
        notRun = "not run: libDravel.so did not load";
    }
    if (notRun != nullptr) {
        skipAll(report, keys, notRun);
        // True although nothing more runs: the skipped lines are the report, and false is kept for
        // bad usage.
        return true;
    }

    // Empty when an entry point failed; the operator's keys are still asked below, and their calls
    // may fill it.
    std::vector<Call> calls = checkEntryPoints(report, env, probes);
    if (options.entryPointsOnly) {
        report.skipped("the host's answers for the broker's keys", "none asked: --entry-points-only");
    }
    const Allowed allowed{options.allowDefault, options.allowEmpty};
    for (std::size_t native = 0; native < keys.size(); ++native) {
        const Native& each = natives().at(native);
        for (const Keys& asked : keys[native]) {
            std::optional<Call> call = each.check(report, env, probes, each, asked, allowed);
            if (call) {
                calls.push_back(std::move(*call));
            }
        }
    }
    if (calls.empty()) {
        report.skipped(roundsCheck(options.threads, options.rounds), "not run: no call answered as the host does");
        return true;
    }
    checkRounds(report, jvm.vm(), calls, options.threads, options.rounds, state);
    checkLeaks(report, jvm.vm(), env, calls, options);
    return true;
}

}  // namespace

std::function<void()> runChecks(const ChannelWriter& channel, const Setup& setup) {
    const Options& options = setup.options;
    // Checked first, so that an unknown field ends the run with no JVM started.
    for (const std::string& field : options.allowedState) {
        if (!isStateField(field)) {
            channel.send(Record::usage, "--allow-state " + field + ": no such field; the fields are " + stateFieldNames());
            return {};
        }
    }
    CheckRecords report(channel);
    const std::string jvmCheck = "the JVM of " + options.jdk + " starts with -Xcheck:jni";
    report.begin(jvmCheck);
    // Shared, because the flush hook and the function returned at the end each hold it: the JVM
    // object must outlive this call.
    auto jvm = std::make_shared<Jvm>(Jvm::Setup{options.jdk, setup.jar, options.libraryPath, setup.crashFolder}, channel);
    if (jvm->env() == nullptr) {
        report.failed(jvmCheck, jvm->error());
        return {};
    }
    // Before anything of the host's is loaded: what every check's end is compared with.
    auto state = std::make_shared<ProcessState>(options.jdk, options.allowedState);
    report.judgeEachEnd([state, &report] {
        return state->changed([&report](const std::string& text) { return report.masked(text); });
    });
    // Sent after the judge is set, so this line too is held to the state just taken.
    report.passed(jvmCheck);
    jvm->captureSystemErr();
    report.beforeEachLine([jvm] { jvm->sendSystemErr(); });
    if (!checkAll(report, channel, setup, *jvm, *state)) {
        return {};
    }
    quietPause(report, *state, options.quietPauseSeconds);
    // The hooks go before the return: the judge refers to report, which ends with this call, and
    // the returned function then holds the JVM without them.
    report.beforeEachLine({});
    report.judgeEachEnd({});
    return [jvm] { jvm->end(); };
}

}  // namespace hostcheck
