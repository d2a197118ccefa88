/*
 * Tells whether the host keeps something from its calls by repeating a call with a known answer
 * and comparing what is held between runs. For each call, checkLeaks makes one run to warm up,
 * then alternates readings and runs; medianGrowth turns the readings into one growth per measure,
 * and judged sets that against the measure's limit per call. An answer that differs from the first
 * ends the measuring, and the check is skipped instead of judged.
 */
#include "checker/Leaks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "checker/Holdings.h"
#include "checker/JniGlobals.h"

namespace hostcheck {
namespace {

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

// A growth a call: bytes whole, counts to two decimals ("0.25").
std::string perCall(double value, const Measure& measure) {
    if (*measure.unit != '\0') {
        return std::to_string(std::lround(value));
    }
    // Rounded to hundredths before sign and digits are split, since -25 / 100 is 0 and would lose
    // the minus: -0.25 becomes -25, then "-0.25". 0.5 becomes 50 and drops its last zero, "0.5";
    // 0.05 becomes 5 and keeps the zero before it, "0.05".
    const long hundredths = std::lround(value * 100);
    std::string text = (hundredths < 0 ? "-" : "") + std::to_string(std::labs(hundredths) / 100);
    if (const long part = std::labs(hundredths) % 100; part != 0) {
        text += "." + std::to_string(part / 10) + (part % 10 == 0 ? "" : std::to_string(part % 10));
    }
    return text;
}

std::string amount(long value, const Measure& measure) {
    return std::to_string(value) + (*measure.unit == '\0' ? "" : " " + std::string(measure.unit));
}

// The growth of each measure in the median run, from the holdings before and after each run.
std::array<std::optional<long>, kMeasures.size()> medianGrowth(const std::array<Holdings, kLeakRuns + 1>& at) {
    std::array<std::optional<long>, kMeasures.size()> median;
    for (std::size_t measure = 0; measure < kMeasures.size(); ++measure) {
        std::array<long, kLeakRuns> growth{};
        bool read = true;
        for (std::size_t run = 0; run < growth.size(); ++run) {
            const std::optional<long>& before = at.at(run).at(measure);
            const std::optional<long>& after = at.at(run + 1).at(measure);
            // One missing reading keeps read false for the remaining runs, so the measure gets no
            // median at all, not one from fewer runs; the 0 stored then is not used.
            read = read && before && after;
            growth.at(run) = read ? *after - *before : 0;
        }
        if (read) {
            std::sort(growth.begin(), growth.end());
            // Sorting moves a one-off jump to the end: of three runs that grow by 0, 4096 and 0,
            // the middle one is 0. For an even number of runs this index is the upper of the two
            // middle ones.
            median.at(measure) = growth.at(growth.size() / 2);
        }
    }
    return median;
}

// What each measure's median growth says: the leaks, "; "-separated, and what was measured, for a pass.
struct Verdict {
    std::string leaks;
    std::string measured;
};

Verdict judged(const std::array<std::optional<long>, kMeasures.size()>& growth, long perRun) {
    Verdict verdict;
    for (std::size_t measure = 0; measure < kMeasures.size(); ++measure) {
        const Measure& each = kMeasures.at(measure);
        const std::optional<long>& grew = growth.at(measure);
        verdict.measured += verdict.measured.empty() ? "" : ", ";
        verdict.measured += each.name;
        if (!grew) {
            verdict.measured += " not measured";
            continue;
        }
        // A negative number brings its own minus; zero and growth get the plus here.
        verdict.measured += (*grew >= 0 ? " +" : " ") + amount(*grew, each);
        const double growthPerCall = static_cast<double>(*grew) / static_cast<double>(perRun);
        // A growth exactly at the limit passes. A count that grew by 500 over 2000 calls is 0.25 a
        // call, and is a leak only where mostPerCall is lower.
        if (growthPerCall > each.mostPerCall) {
            verdict.leaks += verdict.leaks.empty() ? "" : "; ";
            verdict.leaks += std::string(each.name) + " grew by " + amount(*grew, each) + " (" +
                             perCall(growthPerCall, each) + " a call, more than " + perCall(each.mostPerCall, each) +
                             ")";
        }
    }
    return verdict;
}

}  // namespace

void checkLeaks(CheckRecords& report, JavaVM* vm, JNIEnv* env, const std::vector<Call>& calls, int rounds) {
    // kLeastLeakCalls is the floor when rounds is small. The same perRun must go to callAgain and
    // to judged, which divides by it to get the growth per call.
    const long perRun = std::max(kLeakCallsPerRound * rounds, kLeastLeakCalls);
    const std::string runs = "in the median of " + std::to_string(kLeakRuns) + " runs of " + std::to_string(perRun) +
                             " calls, after one to warm up";
    const JniGlobals globals(vm);
    std::string unmeasured;
    if (const char* const sanitizer = sanitizerAllocator(); sanitizer != nullptr) {
        unmeasured = "; " + std::string(sanitizer) + "'s allocator keeps what is freed, and hides the heap";
    }
    if (!globals.error().empty()) {
        unmeasured += "; " + globals.error();
    }
    for (const Call& call : calls) {
        const std::string check =
            "nothing grows with the calls of " + std::string(call.native->table.name) + " for " + call.keys.shown();
        report.begin(check);
        // One reading more than there are measured runs: the first follows the warm-up, and each
        // one between the first and the last both ends a run and starts the next.
        std::array<Holdings, kLeakRuns + 1> at{};
        bool answered = callAgain(env, call, perRun);  // warms up what a first call may cache for good
        at.front() = holdingsNow(globals);
        for (std::size_t run = 1; answered && run < at.size(); ++run) {
            answered = callAgain(env, call, perRun);
            at.at(run) = holdingsNow(globals);
        }
        // A wrong answer stops the loop and leaves the later entries of at unfilled, so this has
        // to come before medianGrowth compares them.
        if (!answered) {
            report.skipped(check, "not measured: an answer was not the first call's (see the rounds' line)");
            continue;
        }
        Verdict verdict = judged(medianGrowth(at), perRun);
        if (verdict.leaks.empty()) {
            // The note on what limits the measuring goes with a pass only; a failure already names
            // the measures that grew.
            verdict.measured += unmeasured;
            report.passed(check, runs + ": " + verdict.measured);
        } else {
            report.failed(check, verdict.leaks + ", " + runs +
                                     ": the host keeps something from every call, which a broker's process, calling "
                                     "it for every connection, accumulates until it fails");
        }
    }
}

}  // namespace hostcheck
