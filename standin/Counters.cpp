#include "Counters.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace standin {
namespace {

constexpr std::size_t kLiveStrings = kOperationCount;  // the slot's last counter
constexpr std::size_t kCounterCount = kOperationCount + 1;
constexpr std::size_t kCacheLine = 64;

struct alignas(kCacheLine) Slot {
    std::array<std::atomic<std::int64_t>, kCounterCount> values{};
    // Written by more than one thread: the slot of threads that have ended.
    bool shared = false;
};

struct Registry {
    std::mutex mutex;
    std::vector<Slot*> live;  // one per running thread that has counted
    Slot ended;               // what ended threads counted, and anything counted after their end
    std::array<std::int64_t, kOperationCount> baseline{};

    Registry() { ended.shared = true; }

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

thread_local Slot* current = nullptr;

// Owns the calling thread's slot; folds it into the ended totals when the thread ends.
class ThreadSlot {
public:
    ThreadSlot() : slot_(std::make_unique<Slot>()) {
        Registry& all = registry();
        const std::lock_guard<std::mutex> lock(all.mutex);
        all.live.push_back(slot_.get());
    }
    ThreadSlot(const ThreadSlot&) = delete;
    ThreadSlot& operator=(const ThreadSlot&) = delete;
    ~ThreadSlot() {
        Registry& all = registry();
        const std::lock_guard<std::mutex> lock(all.mutex);
        for (std::size_t counter = 0; counter < kCounterCount; ++counter) {
            all.ended.values[counter].fetch_add(slot_->values[counter].load(std::memory_order_relaxed),
                                                std::memory_order_relaxed);
        }
        all.live.erase(std::find(all.live.begin(), all.live.end(), slot_.get()));
        current = &all.ended;
    }
    Slot* slot() const { return slot_.get(); }

private:
    std::unique_ptr<Slot> slot_;
};

// The thread's first count makes its slot. Kept out of line, so that the counting path stays a few instructions.
[[gnu::noinline, gnu::cold]] Slot& firstSlot() {
    thread_local ThreadSlot owner;
    current = owner.slot();
    return *current;
}

void add(std::size_t counter, std::int64_t delta) {
    Slot& slot = current != nullptr ? *current : firstSlot();
    std::atomic<std::int64_t>& value = slot.values[counter];
    if (slot.shared) {
        value.fetch_add(delta, std::memory_order_relaxed);
    } else {
        // Only this thread writes its slot; readers just need an untorn value.
        value.store(value.load(std::memory_order_relaxed) + delta, std::memory_order_relaxed);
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
