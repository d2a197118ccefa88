#include "Counters.h"

#include <array>
#include <atomic>
#include <mutex>

#include "PerThread.h"

namespace standin {
namespace {

constexpr std::size_t kLiveStrings = kOperationCount;  // the slot's last counter
constexpr std::size_t kCounterCount = kOperationCount + 1;
constexpr std::size_t kCacheLine = 64;

// A thread's own counts, on a cache line of their own: counting puts no shared line on the call path.
struct alignas(kCacheLine) Slot {
    std::array<std::atomic<std::int64_t>, kCounterCount> values{};
    // Only this thread reads or writes these.
    bool journaling = false;
    std::vector<std::uint32_t> deaths;  // the lengths of the host strings destroyed, while journaling
};
using Slots = PerThread<Slot>;

std::int64_t total(std::size_t counter) {
    std::int64_t sum = 0;
    Slots::forEach([&](const Slot& slot) { sum += slot.values[counter].load(std::memory_order_relaxed); });
    return sum;
}

struct Baseline {
    std::mutex mutex;
    std::array<std::int64_t, kOperationCount> calls{};
};

// Never destroyed: threads may still count while the process exits.
Baseline& baseline() {
    static auto* instance = new Baseline;
    return *instance;
}

void add(Slot& own, std::size_t counter, std::int64_t delta) {
    // Only this thread writes its slot; readers just need an untorn value.
    std::atomic<std::int64_t>& value = own.values[counter];
    value.store(value.load(std::memory_order_relaxed) + delta, std::memory_order_relaxed);
}

}  // namespace

void countCall(Operation operation) { add(Slots::own(), static_cast<std::size_t>(operation), 1); }
void countStringBorn() { add(Slots::own(), kLiveStrings, 1); }
void countStringDied(std::uint32_t length) {
    Slot& own = Slots::own();
    add(own, kLiveStrings, -1);
    if (own.journaling) {
        own.deaths.push_back(length);
    }
}

std::int64_t callCount(Operation operation) {
    Baseline& since = baseline();
    const std::lock_guard<std::mutex> lock(since.mutex);
    const auto counter = static_cast<std::size_t>(operation);
    return total(counter) - since.calls[counter];
}

std::int64_t liveStringCount() { return total(kLiveStrings); }

void resetCalls() {
    Baseline& since = baseline();
    const std::lock_guard<std::mutex> lock(since.mutex);
    for (std::size_t counter = 0; counter < kOperationCount; ++counter) {
        since.calls[counter] = total(counter);
    }
}

void journalDeaths(bool on) {
    Slot& own = Slots::own();
    own.journaling = on;
    if (on) {
        own.deaths.clear();
    }
}

std::vector<std::uint32_t> journaledDeaths() { return Slots::own().deaths; }

}  // namespace standin
