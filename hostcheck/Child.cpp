/*
 * Runs the host's and the bridge's checks inside one JVM, in order of dependence. A JVM that can't
 * start or a key that can't be decoded ends the run at once. When a library doesn't load or the
 * host's strings fail, the checks that go through the bridge are reported as skipped. Calls that
 * answered as the host does are gathered on the way and handed to the rounds at the end.
 */
#include "Child.h"

#include "Checks.h"
#include "Jvm.h"
#include "Probes.h"
#include "Report.h"
#include "Rounds.h"

namespace hostcheck {
namespace {

std::vector<Keys> decoded(const std::vector<GivenKeys>& given) {
    std::vector<Keys> keys;
    keys.reserve(given.size());
    for (const GivenKeys& each : given) {
        keys.push_back({each, {}});
    }
    return keys;
}

void skipAll(Report& report, const std::vector<Keys>& resources, const std::vector<Keys>& named, const char* why) {
    report.skipped("the bridge's entry points", why);
    for (const Keys& keys : resources) {
        report.skipped(resourceCheck(keys), why);
    }
    for (const Keys& keys : named) {
        report.skipped(namedCheck(keys), why);
    }
}

}  // namespace

void runChecks(const ChannelWriter& channel, const Setup& setup) {
    const Options& options = setup.options;
    Report report(channel);
    const std::string jvmCheck = "the JVM of " + options.jdk + " starts with -Xcheck:jni";
    report.begin(jvmCheck);
    // Declared after report and before probes: on return the probes' library is closed first, then
    // the JVM ends, while report is still alive.
    Jvm jvm({options.jdk, setup.jar, options.libraryPath, setup.crashFolder}, channel);
    if (jvm.env() == nullptr) {
        report.failed(jvmCheck, jvm.error());
        return;
    }
    report.passed(jvmCheck);
    JNIEnv* const env = jvm.env();
    jvm.captureSystemErr();
    // The lambda holds jvm by reference, so no line may be reported once jvm is gone.
    report.beforeEachLine([&jvm] { jvm.sendSystemErr(); });

    std::vector<Keys> resources = decoded(options.resources);
    std::vector<Keys> named = decoded(options.named);
    // The first key that can't be decoded ends the run with a usage record, so the checks below
    // can rely on units being filled.
    for (std::vector<Keys>* keys : {&resources, &named}) {
        for (Keys& each : *keys) {
            std::string complaint;
            if (!decodeKeys(env, each, complaint)) {
                channel.send(Record::usage, complaint);
                return;
            }
        }
    }
    // The result is only kept for now: the host's own string checks below run even when the bridge
    // did not load.
    const bool bridgeLoads = checkBridgeLoads(report, env, options.libraryPath, setup.runpath);

    const Probes probes(setup.probes);
    // Keeps the first reason found, so a host failure is named rather than a bridge that did not
    // load as well.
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
        skipAll(report, resources, named, notRun);
        return;
    }

    std::vector<Call> calls = checkEntryPoints(report, env, probes);
    const std::vector<std::optional<Probes::List>> lists = checkListSizes(report, probes, named);
    for (const Keys& keys : resources) {
        if (std::optional<Call> call = checkResource(report, env, probes, keys, options.allowDefault)) {
            calls.push_back(std::move(*call));
        }
    }
    // lists runs parallel to named. With three named and lists[1] empty, the second is skipped and
    // the others are still asked.
    for (std::size_t index = 0; index < named.size(); ++index) {
        if (!lists[index]) {
            report.skipped(namedCheck(named[index]), "not run: the host's list for these keys failed");
        } else if (std::optional<Call> call = checkNamed(report, env, *lists[index], named[index], options.allowEmpty)) {
            calls.push_back(std::move(*call));
        }
    }
    if (calls.empty()) {
        report.skipped(roundsCheck(options.threads, options.rounds), "not run: no call answered as the host does");
        return;
    }
    checkRounds(report, jvm.vm(), calls, options.threads, options.rounds);
}

}  // namespace hostcheck
