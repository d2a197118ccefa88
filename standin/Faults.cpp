#include "Faults.h"

#include <array>
#include <atomic>
#include <new>
#include <stdexcept>

namespace standin {
namespace {

// Read on every call but written only when a fault is asked for, so the line stays shared in every cache.
struct alignas(64) Faults {
    std::array<std::atomic<int>, kOperationCount> throwNext{};  // 0, or 1 + the Thrown to throw
    std::atomic<int> createStringCountdown{0};
    std::atomic<bool> createStringOutOfMemory{true};
};

Faults faults;

// An exception class of the host's own, as a host may have, not derived from std::exception.
struct HostFailure {
    const char* what;
};

}  // namespace

void throwOnNextCall(Operation operation, Thrown thrown) {
    faults.throwNext[static_cast<std::size_t>(operation)].store(1 + static_cast<int>(thrown), std::memory_order_relaxed);
}

void throwIfAsked(Operation operation) {
    std::atomic<int>& asked = faults.throwNext[static_cast<std::size_t>(operation)];
    if (asked.load(std::memory_order_relaxed) == 0) {
        return;
    }
    switch (static_cast<Thrown>(asked.exchange(0, std::memory_order_relaxed) - 1)) {
    case Thrown::runtimeError:
        throw std::runtime_error("stand-in host: operation made to throw");
    case Thrown::badAlloc:
        throw std::bad_alloc();
    case Thrown::ownClass:
        throw HostFailure{"stand-in host: operation made to throw"};
    case Thrown::integer:
        throw 42;  // NOLINT(hicpp-exception-baseclass): a host may throw anything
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
    for (std::atomic<int>& asked : faults.throwNext) {
        asked.store(0, std::memory_order_relaxed);
    }
    faults.createStringCountdown.store(0, std::memory_order_relaxed);
}

}  // namespace standin
