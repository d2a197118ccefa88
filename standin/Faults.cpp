#include "Faults.h"

#include <array>
#include <atomic>
#include <stdexcept>

namespace standin {
namespace {

// Read on every call but written only when a fault is asked for, so the line stays shared in every cache.
struct alignas(64) Faults {
    std::array<std::atomic<bool>, kOperationCount> throwNext{};
    std::atomic<int> createStringCountdown{0};
    std::atomic<bool> createStringOutOfMemory{true};
};

Faults faults;

}  // namespace

void throwOnNextCall(Operation operation) {
    faults.throwNext[static_cast<std::size_t>(operation)].store(true, std::memory_order_relaxed);
}

void throwIfAsked(Operation operation) {
    std::atomic<bool>& asked = faults.throwNext[static_cast<std::size_t>(operation)];
    if (asked.load(std::memory_order_relaxed) && asked.exchange(false, std::memory_order_relaxed)) {
        throw std::runtime_error("stand-in host: operation made to throw");
    }
}

void failCreateStringCall(int nth, bool outOfMemory) {
    faults.createStringOutOfMemory.store(outOfMemory, std::memory_order_relaxed);
    faults.createStringCountdown.store(nth > 0 ? nth : 0, std::memory_order_relaxed);
}

CreateStringFailure createStringFailure() {
    std::atomic<int>& countdown = faults.createStringCountdown;
    int left = countdown.load(std::memory_order_relaxed);
    while (left > 0) {
        if (countdown.compare_exchange_weak(left, left - 1, std::memory_order_relaxed)) {
            if (left != 1) {
                return CreateStringFailure::none;
            }
            return faults.createStringOutOfMemory.load(std::memory_order_relaxed) ? CreateStringFailure::outOfMemory
                                                                                   : CreateStringFailure::other;
        }
    }
    return CreateStringFailure::none;
}

void resetFaults() {
    for (std::atomic<bool>& asked : faults.throwNext) {
        asked.store(false, std::memory_order_relaxed);
    }
    faults.createStringCountdown.store(0, std::memory_order_relaxed);
}

}  // namespace standin
