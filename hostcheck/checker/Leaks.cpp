#include "checker/Leaks.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "AttachedThread.h"
#include "checker/LeakMeasures.h"
#include "checker/JniCounts.h"

namespace hostcheck {
namespace {

// Calls made by each new thread, and the new threads started to warm up before those measured.
constexpr long kCallsPerNewThread = 4;
constexpr int kWarmingThreads = 8;

// Makes the call times over; false as soon as an answer is not the first one (the rounds' line says so).
bool callAgain(JNIEnv* env, const Call& call, long times) {
    for (long made = 0; made < times; ++made) {
        std::string trouble;
        if (askBridge(env, *call.native, call.keys.units, trouble) != call.answer || !trouble.empty()) {
            return false;
        }
    }
    return true;
}

// What one way of calling found: what the process held before and after, over how many calls or threads.
struct Growth {
    Holdings before{};
    Holdings after{};
    long units = 0;
    bool answered = true;
};

// A way of calling a key, measured on its own.
struct Way {
    std::string said;       // how the calls were made: "in 4096 calls from one thread"
    const char* unit;       // what the growth is divided by: "a call"
    double Measure::*most;  // the rate at which that is a leak
    Growth growth;
};

std::optional<long> grown(const Growth& growth, std::size_t measure) {
    const std::optional<long>& before = growth.before.at(measure);
    const std::optional<long>& after = growth.after.at(measure);
    return before && after ? std::optional<long>(*after - *before) : std::nullopt;
}

// Whether some measure has already grown by its most a call times all the calls planned: the whole run could
// then only pass by giving it back, and a leak that large is not let grow further.
bool pastAllowed(const Growth& growth, long planned) {
    for (std::size_t measure = 0; measure < kMeasures.size(); ++measure) {
        const std::optional<long> grew = grown(growth, measure);
        if (grew && static_cast<double>(*grew) >= kMeasures.at(measure).mostPerCall * static_cast<double>(planned)) {
            return true;
        }
    }
    return false;
}

// From this thread, in batches, after one batch to warm up what a first call may cache for good.
Growth fromOneThread(const JniCounts& counts, JNIEnv* env, const Call& call, long planned) {
    const long batch = planned / kLeakBatches;
    Growth growth;
    growth.answered = callAgain(env, call, batch);
    growth.before = holdingsNow(counts);
    growth.after = growth.before;
    while (growth.answered && growth.units < planned && !pastAllowed(growth, planned)) {
        growth.answered = callAgain(env, call, batch);
        growth.units += batch;
        growth.after = holdingsNow(counts);
    }
    return growth;
}

// Where threads wait for the measuring one: each arrives, and goes on once the next phase is opened.
class Gate {
public:
    void arrive() {
        const std::lock_guard<std::mutex> lock(mutex_);
        ++arrived_;
        changed_.notify_all();
    }
    void awaitArrived(int count) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return arrived_ >= count; });
    }
    void open() {
        const std::lock_guard<std::mutex> lock(mutex_);
        ++phase_;
        changed_.notify_all();
    }
    void awaitPhase(int phase) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return phase_ >= phase; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int arrived_ = 0;
    int phase_ = 0;
};

// From threads threads at once, planned calls in all: each thread attached and warmed up (with as many calls)
// before the first measure, and still attached at the second, so that only what the calls keep shows.
Growth fromThreadsAtOnce(const JniCounts& counts, JavaVM* vm, const Call& call, int threads, long planned) {
    const long each = std::max(planned / threads, 1L);
    std::atomic<bool> answered{true};
    Gate gate;
    const auto calling = [&] {
        const dravel::AttachedThread attached(vm);
        gate.arrive();
        gate.awaitPhase(1);
        // Warmed up with as many calls as are then measured: what the JVM takes for good as calls at once first
        // run long (its handle blocks, its compilers' work) is taken before the first measure.
        bool fine = attached.env() != nullptr && callAgain(attached.env(), call, each);
        gate.arrive();
        gate.awaitPhase(2);
        fine = fine && callAgain(attached.env(), call, each);
        if (!fine) {
            answered.store(false);
        }
        gate.arrive();
        gate.awaitPhase(3);
    };
    std::vector<std::thread> workers;
    workers.reserve(static_cast<std::size_t>(threads));
    for (int thread = 0; thread < threads; ++thread) {
        workers.emplace_back(calling);
    }
    // All attached, then warmed up at once as they are then measured: what the threads' first calls at once
    // take for good (the allocator's arenas among it) is taken before the first measure.
    Growth growth;
    gate.awaitArrived(threads);
    gate.open();
    gate.awaitArrived(2 * threads);
    growth.before = holdingsNow(counts);
    gate.open();
    gate.awaitArrived(3 * threads);
    growth.after = holdingsNow(counts);
    gate.open();
    for (std::thread& worker : workers) {
        worker.join();
    }
    growth.units = each * threads;
    growth.answered = answered.load();
    return growth;
}

// From new threads, one after another, each attached, calling and ending: what grows with the number of
// threads that called.
Growth fromNewThreads(const JniCounts& counts, JavaVM* vm, const Call& call) {
    std::atomic<bool> answered{true};
    const auto oneThread = [&] {
        std::thread([&] {
            const dravel::AttachedThread attached(vm);
            if (attached.env() == nullptr || !callAgain(attached.env(), call, kCallsPerNewThread)) {
                answered.store(false);
            }
        }).join();
    };
    for (int thread = 0; thread < kWarmingThreads; ++thread) {
        oneThread();
    }
    Growth growth;
    growth.before = holdingsNow(counts);
    for (int thread = 0; thread < kNewThreads; ++thread) {
        oneThread();
    }
    growth.after = holdingsNow(counts);
    growth.units = kNewThreads;
    growth.answered = answered.load();
    return growth;
}

// A rate: bytes whole, counts to three decimals ("0.004").
std::string rate(double value, const Measure& measure) {
    if (*measure.unit != '\0') {
        return std::to_string(std::lround(value));
    }
    const long thousandths = std::lround(value * 1000);
    std::string text = (thousandths < 0 ? "-" : "") + std::to_string(std::labs(thousandths) / 1000);
    if (long part = std::labs(thousandths) % 1000; part != 0) {
        std::string digits = std::to_string(1000 + part).substr(1);
        digits.erase(digits.find_last_not_of('0') + 1);
        text += "." + digits;
    }
    return text;
}

std::string amount(long value, const Measure& measure) {
    return std::to_string(value) + (*measure.unit == '\0' ? "" : " " + std::string(measure.unit));
}

// What a way's growth says: the leaks, "; "-separated, what was measured, for a pass, and what could not be
// measured and was not allowed to pass so.
struct Verdict {
    std::string leaks;
    std::string measured;
    std::string unmeasured;
};

Verdict judged(const Way& way, const Options& options) {
    Verdict verdict;
    for (std::size_t measure = 0; measure < kMeasures.size(); ++measure) {
        const Measure& each = kMeasures.at(measure);
        const std::optional<long> grew = grown(way.growth, measure);
        verdict.measured += verdict.measured.empty() ? "" : ", ";
        verdict.measured += each.name;
        if (!grew) {
            // A sanitizer's allocator hides the allocator's measures by design: said, as the operator's allowing is.
            const bool allowed = options.allowsUnmeasured(each.key) ||
                                 (each.ofTheAllocator && sanitizerAllocator() != nullptr) ||
                                 (emulator() != nullptr && countsTheEmulator(each));
            verdict.measured += allowed ? " not measured" : "";
            if (!allowed) {
                verdict.unmeasured += (verdict.unmeasured.empty() ? "" : ", ") + std::string(each.name) + " (from " +
                                      each.where + "; --allow-unmeasured " + each.key + ")";
            }
            continue;
        }
        verdict.measured += (*grew >= 0 ? " +" : " ") + amount(*grew, each);
        const double perUnit = static_cast<double>(*grew) / static_cast<double>(std::max(way.growth.units, 1L));
        if (perUnit >= each.*way.most) {
            verdict.leaks += verdict.leaks.empty() ? "" : "; ";
            verdict.leaks += std::string(each.name) + " grew by " + amount(*grew, each) + " (" + rate(perUnit, each) +
                             " " + way.unit + ", where " + rate(each.*way.most, each) + " is a leak) " + way.said;
        }
    }
    return verdict;
}

}  // namespace

void checkLeaks(CheckRecords& report, JavaVM* vm, JNIEnv* env, const std::vector<Call>& calls,
                const Options& options) {
    const int threads = options.threads;
    const int rounds = options.rounds;
    const long planned = std::max(kLeakCallsPerRound * rounds, kLeastLeakCalls) / kLeakBatches * kLeakBatches;
    const int atOnce = std::clamp(threads, kLeastAtOnce, kMostAtOnce);
    const JniCounts counts(vm);
    std::string whyUnmeasured;  // why a measure allowed to pass unmeasured was not made
    if (const char* const sanitizer = sanitizerAllocator(); sanitizer != nullptr) {
        whyUnmeasured = "; " + std::string(sanitizer) + "'s allocator keeps what is freed, and hides the heap and what it maps";
    }
    if (const char* const emulating = emulator(); emulating != nullptr) {
        whyUnmeasured += "; under " + std::string(emulating) +
                         ", whose own memory and mappings (its translated code among them) count as the process's";
    }
    if (!counts.error().empty()) {
        whyUnmeasured += "; " + counts.error();
    }
    for (const Call& call : calls) {
        const std::string check =
            "nothing grows with the calls of " + std::string(call.native->table.name) + " for " + call.keys.shown();
        report.begin(check);
        std::string leaks;
        std::string measured;
        std::string unmeasured;
        bool answered = true;
        // Each way in turn, until one finds a leak: the next would only add to what is kept.
        for (int turn = 0; turn < 3 && answered && leaks.empty(); ++turn) {
            Way way = turn == 0   ? Way{"", "a call", &Measure::mostPerCall, fromOneThread(counts, env, call, planned)}
                      : turn == 1 ? Way{"", "a call", &Measure::mostPerCall,
                                        fromThreadsAtOnce(counts, vm, call, atOnce, planned)}
                                  : Way{"", "a new calling thread", &Measure::mostPerThread,
                                        fromNewThreads(counts, vm, call)};
            way.said = turn == 0   ? "in " + std::to_string(way.growth.units) + " calls from one thread"
                       : turn == 1 ? "in " + std::to_string(way.growth.units) + " calls from " +
                                         std::to_string(atOnce) + " threads at once"
                                   : "over " + std::to_string(kNewThreads) + " new threads, one after another";
            answered = way.growth.answered;
            const Verdict verdict = judged(way, options);
            leaks = verdict.leaks;
            unmeasured = verdict.unmeasured;
            measured += (measured.empty() ? "" : "; ") + way.said + ": " + verdict.measured;
        }
        if (!answered) {
            report.skipped(check, "not measured: an answer was not the first call's (see the rounds' line)");
        } else if (leaks.empty() && !unmeasured.empty()) {
            report.failed(check, "not measured here: " + unmeasured +
                                     ": a leak there would pass unseen; give --allow-unmeasured with each name to "
                                     "pass without it");
        } else if (leaks.empty()) {
            report.passed(check, measured + whyUnmeasured);
        } else {
            report.failed(check, leaks +
                                     ": the host keeps something from its calls, which a broker's process, calling "
                                     "it for every connection, accumulates until it fails");
        }
    }
}

}  // namespace hostcheck
