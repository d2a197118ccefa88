#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "Operation.h"
#include "TovWstring.h"

// What the stand-in host has been seeded with. Kept as plain unit strings, not TovWstring,
// so that the count of live host strings shows only what callers hold.
namespace standin {

using Units = std::basic_string<TovWchar>;

struct UnitsHash {
    std::size_t operator()(const Units& units) const noexcept;
};

// What each operation has been seeded with (StandInHost.put), by the key of its names (see keyOf): the unit
// strings its lookup answers, such as user and password, or a list. One map per operation, so that the same keys
// seeded for two operations stay apart.
struct Snapshot {
    std::array<std::unordered_map<Units, std::vector<Units>, UnitsHash>, kOperationCount> seeded;
};

// The key of a list of names. Each name carries its length, so names can't run together.
Units keyOf(const std::vector<Units>& names);

// Seeding changes a master copy under a lock. Readers take no lock and write nothing shared:
// each thread keeps the snapshot it last saw and fetches a new one only after a change.
class Store {
public:
    template <typename Change>
    void change(Change&& apply) {
        const std::lock_guard<std::mutex> lock(mutex_);
        apply(master_);
        published_.reset();
        version_.fetch_add(1, std::memory_order_release);
    }

    // The calling thread's view of the data, valid until its next call of current().
    const Snapshot& current();

private:
    std::mutex mutex_;
    Snapshot master_;
    std::shared_ptr<const Snapshot> published_;  // a copy of master_, made when first read after a change
    std::atomic<std::uint64_t> version_{1};
};

// Never destroyed: other threads may still look up while the process exits.
Store& store();

// What the operation was seeded with under these keys, in the calling thread's view of the store (valid until its
// next lookup); null if nothing was.
const std::vector<Units>* lookUp(Operation operation, std::initializer_list<const TovWstring*> keys);

// Writes a seeded value into an operation's output.
inline void write(TovWstring& target, const Units& value) {
    target.assign(value.data(), static_cast<std::uint32_t>(value.size()));
}

}  // namespace standin
