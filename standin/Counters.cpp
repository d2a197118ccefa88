#include "Counters.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <vector>

namespace standin {
namespace {

constexpr std::size_t kLiveStrings = kOperationCount;  // the slot's last counter
constexpr std::size_t kCounterCount = kOperationCount + 1;
constexpr std::size_t kCacheLine = 64;

struct Slot {
    std::array<std::atomic<std::int64_t>, kCounterCount> values{};
};

struct Registry {
    std::mutex mutex;
    std::vector<const Slot*> live;   // one per running thread that has counted
    alignas(kCacheLine) Slot ended;  // what ended threads counted, and anything counted after their end
    std::array<std::int64_t, kOperationCount> baseline{};

    std::int64_t total(std::size_t counter) {
        std::int64_t sum = ended.values[counter].load(std::memory_order_relaxed);
        for (const Slot* slot : live) {
            sum += slot->values[counter].load(std::memory_order_relaxed);
        }
        return sum;
    }
};

// Never destroyed: threads may still count while the process exits.
Registry& registry() {
    static auto* instance = new Registry;
    return *instance;
}

// The calling thread's own counts, in its static thread-local storage: constant-initialized, so
// counting reaches them with no guard and no pointer to follow.
enum class SlotState : unsigned char { unregistered, live, ended };
thread_local Slot ownSlot;
thread_local SlotState ownState = SlotState::unregistered;

// Lists the thread's slot for readers; when the thread ends, folds it into the ended totals.
class Registration {
public:
    Registration() {
        Registry& all = registry();
        const std::lock_guard<std::mutex> lock(all.mutex);
        all.live.push_back(&ownSlot);
        ownState = SlotState::live;
    }
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;
    ~Registration() {
        Registry& all = registry();
        const std::lock_guard<std::mutex> lock(all.mutex);
        for (std::size_t counter = 0; counter < kCounterCount; ++counter) {
            all.ended.values[counter].fetch_add(ownSlot.values[counter].load(std::memory_order_relaxed),
                                                std::memory_order_relaxed);
        }
        all.live.erase(std::find(all.live.begin(), all.live.end(), &ownSlot));
        ownState = SlotState::ended;
    }
};

void addOwn(std::size_t counter, std::int64_t delta) {
    // Only this thread writes its slot; readers just need an untorn value.
    std::atomic<std::int64_t>& value = ownSlot.values[counter];
    value.store(value.load(std::memory_order_relaxed) + delta, std::memory_order_relaxed);
}

// The thread's first count registers its slot; a count after the thread's end goes to the shared totals.
// Kept out of line, so that the counting path stays a few instructions.
[[gnu::noinline, gnu::cold]] void addFirstOrLate(std::size_t counter, std::int64_t delta) {
    if (ownState == SlotState::unregistered) {
        thread_local const Registration registration;
        addOwn(counter, delta);
    } else {
        registry().ended.values[counter].fetch_add(delta, std::memory_order_relaxed);
    }
}

void add(std::size_t counter, std::int64_t delta) {
    if (ownState == SlotState::live) {
        addOwn(counter, delta);
    } else {
        addFirstOrLate(counter, delta);
    }
}

}  // namespace

void countCall(Operation operation) { add(static_cast<std::size_t>(operation), 1); }
void countStringBorn() { add(kLiveStrings, 1); }
void countStringDied() { add(kLiveStrings, -1); }

std::int64_t callCount(Operation operation) {
    Registry& all = registry();
    const std::lock_guard<std::mutex> lock(all.mutex);
    const auto counter = static_cast<std::size_t>(operation);
    return all.total(counter) - all.baseline[counter];
}

std::int64_t liveStringCount() {
    Registry& all = registry();
    const std::lock_guard<std::mutex> lock(all.mutex);
    return all.total(kLiveStrings);
}

void resetCalls() {
    Registry& all = registry();
    const std::lock_guard<std::mutex> lock(all.mutex);
    for (std::size_t counter = 0; counter < kOperationCount; ++counter) {
        all.baseline[counter] = all.total(counter);
    }
}

}  // namespace standin
