/*
 * Repeats the calls from several threads at once, compares each answer with the first one, and
 * judges heap growth from two readings. Each worker attaches to the JVM, makes one round and stops
 * at the Gate; checkRounds reads the heap while they wait there, opens the gate, joins them and
 * reads the heap again. The workers share the calls, the gate and the Tally by reference, which
 * holds because checkRounds joins them before these go out of scope.
 */
#include "checker/Rounds.h"

#include <malloc.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace hostcheck {
namespace {

// The bytes the process's heap holds in use now: allocated chunks, and those mapped on their own.
long heapInUse() {
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<long>(heap.uordblks + heap.hblkhd);
}

// Lets the threads through only once each has made its first round, and the heap has been read.
class Gate {
public:
    explicit Gate(int threads) : waiting_(threads) {}
    // Counts the caller in, then blocks it until open(). Each worker has to arrive once, even one
    // that failed, or awaitAll() would wait forever.
    void arrive() {
        std::unique_lock<std::mutex> lock(mutex_);
        if (--waiting_ == 0) {
            // Both waits share one condition variable, so notify_one could wake another worker in
            // place of the thread in awaitAll().
            changed_.notify_all();
        }
        changed_.wait(lock, [this] { return open_; });
    }
    void awaitAll() {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return waiting_ == 0; });
    }
    void open() {
        // open_ changes under the mutex, so a worker between its test and its wait cannot miss the
        // wake-up.
        const std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int waiting_;
    bool open_ = false;
};

// Atomic, since the workers add to the same counts at once. attached starts true and one failing
// worker clears it for good.
struct Tally {
    std::atomic<long> calls{0};
    std::atomic<long> differing{0};
    std::atomic<long> troubled{0};
    std::atomic<bool> attached{true};
};

void callAll(JNIEnv* env, const std::vector<Call>& calls, Tally& tally) {
    for (const Call& call : calls) {
        std::string trouble;
        const Answer answer = askBridge(env, *call.native, call.keys.units, trouble);
        tally.calls.fetch_add(1);
        // A call counts as troubled or as differing, not both: after trouble its answer is not
        // compared.
        if (!trouble.empty()) {
            tally.troubled.fetch_add(1);
        } else if (answer != call.answer) {
            tally.differing.fetch_add(1);
        }
    }
}

void worker(JavaVM* vm, const std::vector<Call>& calls, int rounds, Gate& gate, Tally& tally) {
    // A JNIEnv is valid only on its own thread, so each worker obtains one for itself.
    JNIEnv* env = nullptr;
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): JNI's out-parameter
    void** const attached = reinterpret_cast<void**>(&env);
    if (vm->AttachCurrentThread(attached, nullptr) != JNI_OK) {
        tally.attached.store(false);
        // Fills this thread's place at the gate, so that the others are not held up.
        gate.arrive();
        return;
    }
    // The first round comes before the heap is read, so that what is allocated once, on first use,
    // does not count as growth.
    callAll(env, calls, tally);
    gate.arrive();
    // Starts at 1 because one round is already made: rounds 3 leaves two.
    for (int round = 1; round < rounds; ++round) {
        callAll(env, calls, tally);
    }
    // A native thread that attached itself must detach before it ends.
    vm->DetachCurrentThread();
}

}  // namespace

std::string roundsCheck(int threads, int rounds) {
    return "every key from " + std::to_string(threads) + " threads at once, " + std::to_string(rounds) +
           " rounds each: the first call's answer every time";
}

void checkRounds(CheckRecords& report, JavaVM* vm, const std::vector<Call>& calls, int threads, int rounds) {
    const std::string answers = roundsCheck(threads, rounds);
    const std::string memory = "the process's heap does not grow with the calls";
    report.begin(answers);
    Gate gate(threads);
    Tally tally;
    std::vector<std::thread> workers;
    workers.reserve(static_cast<std::size_t>(threads));
    for (int thread = 0; thread < threads; ++thread) {
        // std::thread copies its arguments, so std::ref and std::cref are needed to hand over the
        // shared objects themselves.
        workers.emplace_back(worker, vm, std::cref(calls), rounds, std::ref(gate), std::ref(tally));
    }
    // From here to open() the workers stand still, so count and heap belong together: 4 threads
    // with 10 calls each give firstCalls 40.
    gate.awaitAll();
    const long firstCalls = tally.calls.load();
    const long heapBefore = heapInUse();
    gate.open();
    for (std::thread& each : workers) {
        each.join();
    }
    const long heapAfter = heapInUse();
    const long laterCalls = tally.calls.load() - firstCalls;
    // A failed attach is reported first, as the counts then cover fewer threads than the line
    // names.
    if (!tally.attached.load()) {
        report.failed(answers, "a thread could not be attached to the JVM");
    } else if (tally.troubled.load() > 0 || tally.differing.load() > 0) {
        report.failed(answers,
                      std::to_string(tally.differing.load()) + " of " + std::to_string(tally.calls.load()) +
                          " answers differ from the first, and " + std::to_string(tally.troubled.load()) +
                          " left an exception pending or made the JNI checker complain (the values are not shown)");
    } else {
        report.passed(answers, std::to_string(tally.calls.load()) + " calls");
    }
    report.begin(memory);
    // Returning here also keeps a zero divisor from the division below.
    if (laterCalls == 0) {
        report.skipped(memory, "one round only: give --rounds 2 or more");
        return;
    }
    const long growth = heapAfter - heapBefore;
    // Whole bytes, rounded toward zero. Growth of 300000 over 2000 calls is 150 a call and fails,
    // being above both 262144 in all and 128 a call; over 3000 calls it is 100 and passes.
    const long perCall = growth / laterCalls;
    const std::string measured = "it grew by " + std::to_string(growth) + " bytes over " + std::to_string(laterCalls) +
                                 " calls after the first round, " + std::to_string(perCall) + " bytes a call";
    if (growth > kLeakFloorBytes && perCall > kLeakBytesPerCall) {
        report.failed(memory, measured + ", more than " + std::to_string(kLeakBytesPerCall) +
                                  ": the host (or the bridge) keeps memory from every call");
    } else {
        report.passed(memory, measured);
    }
}

}  // namespace hostcheck
