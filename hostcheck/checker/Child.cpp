/*
 * Carries out the checks from start to end in one function, with the JVM object as a local that
 * lives as long as the run. Most steps yield what the next one needs or end the run: no JVM, a key
 * that is not UTF-8 and a library that does not load each lead to an early return. Answers that
 * match the host's become calls, which are then repeated from many threads and used for the leak
 * check.
 */
#include "checker/Child.h"

#include "checker/Checks.h"
#include "checker/Jvm.h"
#include "checker/JvmSignals.h"
#include "checker/Leaks.h"
#include "checker/Probes.h"
#include "checker/CheckRecords.h"
#include "checker/Rounds.h"

namespace hostcheck {
namespace {

std::vector<Keys> decoded(const std::vector<GivenKeys>& given) {
    std::vector<Keys> keys;
    keys.reserve(given.size());
    for (const GivenKeys& each : given) {
        // Just the given bytes are set; the units wait for decodeKeys, which needs a JNIEnv.
        keys.push_back({each, {}});
    }
    return keys;
}

// The keys given for each native, in the order of natives().
using AllKeys = std::vector<std::vector<Keys>>;

void skipAll(CheckRecords& report, const AllKeys& keys, const char* why) {
    report.skipped("the bridge's entry points", why);
    // A list's place in keys is its native's place in natives(); at throws if there are more lists
    // than natives.
    for (std::size_t native = 0; native < keys.size(); ++native) {
        for (const Keys& each : keys[native]) {
            report.skipped(bridgeCheck(natives().at(native), each), why);
        }
    }
}

}  // namespace

void runChecks(const ChannelWriter& channel, const Setup& setup) {
    const Options& options = setup.options;
    CheckRecords report(channel);
    const std::string jvmCheck = "the JVM of " + options.jdk + " starts with -Xcheck:jni";
    report.begin(jvmCheck);
    // Declared after report, so destroyed before it. The hooks set below refer to jvm and signals,
    // and are called just from report's sends, none of which comes after this function's end.
    Jvm jvm({options.jdk, setup.jar, options.libraryPath, setup.crashFolder}, channel);
    if (jvm.env() == nullptr) {
        report.failed(jvmCheck, jvm.error());
        return;
    }
    JvmSignals signals(options.jdk);  // before anything of the host's is loaded
    // Set ahead of the pass below, so that what signals finds by then is held against the JVM's
    // own line.
    report.judgeEachEnd([&signals] { return signals.replaced(); });
    report.passed(jvmCheck);
    JNIEnv* const env = jvm.env();
    jvm.captureSystemErr();
    report.beforeEachLine([&jvm] { jvm.sendSystemErr(); });

    AllKeys keys;
    for (const std::vector<GivenKeys>& given : options.keys) {
        keys.push_back(decoded(given));
    }
    for (std::vector<Keys>& native : keys) {
        for (Keys& each : native) {
            std::string complaint;
            if (!decodeKeys(env, each, complaint)) {
                channel.send(Record::usage, complaint);
                return;
            }
        }
    }
    // Kept for later and not acted on at once: the probes are still tried, so that one run reports
    // on both the bridge and the host's libraries.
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
    if (notRun == nullptr && !bridgeLoads) {
        notRun = "not run: libDravel.so did not load";
    }
    if (notRun != nullptr) {
        skipAll(report, keys, notRun);
        return;
    }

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
    // Without one matching answer a repeat has nothing to be compared with, so the rounds appear
    // as skipped and the leak check is not begun.
    if (calls.empty()) {
        report.skipped(roundsCheck(options.threads, options.rounds), "not run: no call answered as the host does");
        return;
    }
    checkRounds(report, jvm.vm(), calls, options.threads, options.rounds);
    checkLeaks(report, jvm.vm(), env, calls, options);
}

}  // namespace hostcheck
