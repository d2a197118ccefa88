#include "TovShared.h"

static_assert(std::atomic<std::int32_t>::is_always_lock_free, "the count is a plain 32-bit integer in memory");
static_assert(sizeof(void*) != 8 || (sizeof(TovShared) == 16 && alignof(TovShared) == 8),
              "TovShared is its virtual-table pointer and a 32-bit count");

TovShared::TovShared() : count_(0) {}

// Copies read and write the count as single loads and stores, not as one atomic update; relaxed
// atomics are those same instructions, without a data race in the language's terms.
TovShared::TovShared(const TovShared& other) : count_(other.count_.load(std::memory_order_relaxed)) {}

TovShared& TovShared::operator=(const TovShared& other) {
    if (this != &other) {
        count_.store(other.count_.load(std::memory_order_relaxed), std::memory_order_relaxed);
    }
    return *this;
}

TovShared::~TovShared() = default;

namespace {

// The value an atomic update by delta produced; atomic signed arithmetic wraps, and so does this.
std::int32_t updated(std::int32_t before, std::int32_t delta) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(before) + static_cast<std::uint32_t>(delta));
}

}  // namespace

std::int32_t TovShared::share() { return updated(count_.fetch_add(1, std::memory_order_seq_cst), 1); }

std::int32_t TovShared::release() { return updated(count_.fetch_sub(1, std::memory_order_seq_cst), -1); }
