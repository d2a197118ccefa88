/*
 * Repeats calls already answered once, from many threads at the same time, and gives one verdict
 * on them all. checkRounds starts the workers, each of which attaches itself to the JVM, goes
 * through the calls round by round and adds to a shared Tally. The Tally is read for the verdict
 * once the workers are joined.
 */
#include "checker/ConcurrentRounds.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "AttachedThread.h"

namespace hostcheck {
namespace {

// What the workers share: counters they add to without a lock, and one text that needs the mutex.
struct Tally {
    std::mutex changedMutex;
    std::string changed;  // how the first thread whose own state changed found it, under changedMutex
    std::atomic<long> calls{0};
    std::atomic<long> differing{0};
    std::atomic<long> troubled{0};
    // Starts true and is cleared by a thread that fails to attach; no thread sets it back.
    std::atomic<bool> attached{true};
};

void callAll(JNIEnv* env, const std::vector<Call>& calls, Tally& tally) {
    for (const Call& call : calls) {
        std::string trouble;
        const Answer answer = askBridge(env, *call.native, call.keys.units, trouble);
        tally.calls.fetch_add(1);
        // A call with trouble has no answer worth comparing, so it counts as troubled and not also
        // as differing.
        if (!trouble.empty()) {
            tally.troubled.fetch_add(1);
        } else if (answer != call.answer) {
            tally.differing.fetch_add(1);
        }
    }
}

void worker(JavaVM* vm, const std::vector<Call>& calls, int rounds, Tally& tally, const CheckRecords& report,
            const ProcessState& state) {
    // Outside the block, so that the text survives it: the AttachedThread ends with the block,
    // before the lock is taken.
    std::string changed;
    {
        const dravel::AttachedThread attached(vm);
        if (attached.env() == nullptr) {
            tally.attached.store(false);
            return;
        }
        // Taken after attaching and compared before the AttachedThread ends, so that changes made
        // by attaching or detaching are not blamed on the host.
        ProcessState own = state.ofThisThread();
        for (int round = 0; round < rounds; ++round) {
            callAll(attached.env(), calls, tally);
        }
        changed = own.changed([&report](const std::string& text) { return report.masked(text); });
    }
    const std::lock_guard<std::mutex> lock(tally.changedMutex);
    if (tally.changed.empty()) {
        tally.changed = changed;
    }
}

}  // namespace

std::string roundsCheck(int threads, int rounds) {
    return "every key from " + std::to_string(threads) + " threads at once, " + std::to_string(rounds) +
           " rounds each: the first call's answer every time";
}

void checkRounds(CheckRecords& report, JavaVM* vm, const std::vector<Call>& calls, int threads, int rounds,
                 const ProcessState& state) {
    const std::string answers = roundsCheck(threads, rounds);
    report.begin(answers);
    Tally tally;
    std::vector<std::thread> workers;
    workers.reserve(static_cast<std::size_t>(threads));
    for (int thread = 0; thread < threads; ++thread) {
        // std::thread copies its arguments unless they are wrapped; a Tally, with its mutex and
        // atomics, cannot be copied, and the counts must land in this one.
        workers.emplace_back(worker, vm, std::cref(calls), rounds, std::ref(tally), std::cref(report), std::cref(state));
    }
    for (std::thread& each : workers) {
        each.join();
    }
    // The gravest finding is told first: a thread that never attached made no calls, so the counts
    // would be short. With 4 threads, 10 rounds and 5 calls, a full run counts 200.
    if (!tally.attached.load()) {
        report.failed(answers, "a thread could not be attached to the JVM");
    } else if (!tally.changed.empty()) {
        report.failed(answers, "in a thread that called the host, " + tally.changed);
    } else if (tally.troubled.load() > 0 || tally.differing.load() > 0) {
        report.failed(answers,
                      std::to_string(tally.differing.load()) + " of " + std::to_string(tally.calls.load()) +
                          " answers differ from the first, and " + std::to_string(tally.troubled.load()) +
                          " left an exception pending or made the JNI checker complain (the values are not shown)");
    } else {
        report.passed(answers, std::to_string(tally.calls.load()) + " calls");
    }
}

}  // namespace hostcheck
