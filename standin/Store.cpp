#include "Store.h"

#include <algorithm>
#include <functional>
#include <string_view>

#include "PerThread.h"

namespace standin {

std::size_t UnitsHash::operator()(const Units& units) const noexcept {
    // The standard library's hash of the units' bytes (reading any object as chars is allowed).
    const auto* bytes =
        reinterpret_cast<const char*>(units.data());  // NOLINT(cppcoreguidelines-pro-type-reinterpret-cast)
    return std::hash<std::string_view>{}(std::string_view(bytes, units.size() * sizeof(TovWchar)));
}

namespace {

const TovWchar* unitsOf(const Units& name) { return name.data(); }
const TovWchar* unitsOf(const TovWstring* name) { return name->c_str(); }
std::uint32_t lengthOf(const Units& name) { return static_cast<std::uint32_t>(name.size()); }
std::uint32_t lengthOf(const TovWstring* name) { return name->length(); }

// Makes the key the names one after another, each led by its length in two units.
template <typename Names>
void writeKey(Units& key, const Names& names) {
    std::size_t size = 0;
    for (const auto& name : names) {
        size += 2 + std::size_t{lengthOf(name)};
    }
    key.resize(size);
    TovWchar* out = key.data();
    for (const auto& name : names) {
        const std::uint32_t length = lengthOf(name);
        *out++ = static_cast<TovWchar>(length >> 16U);
        *out++ = static_cast<TovWchar>(length & 0xFFFFU);
        out = std::copy_n(unitsOf(name), length, out);
    }
}

}  // namespace

Units keyOf(const std::vector<Units>& names) {
    Units key;
    writeKey(key, names);
    return key;
}

const Snapshot& Store::current() {
    struct Seen {
        std::uint64_t version = 0;
        std::shared_ptr<const Snapshot> snapshot;
    };
    Seen& seen = PerThread<Seen>::own();
    if (seen.version != version_.load(std::memory_order_acquire)) {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (!published_) {
            published_ = std::make_shared<const Snapshot>(master_);
        }
        seen.snapshot = published_;
        seen.version = version_.load(std::memory_order_relaxed);
    }
    return *seen.snapshot;
}

Store& store() {
    static auto* instance = new Store;
    return *instance;
}

const std::vector<Units>* lookUp(Operation operation, std::initializer_list<const TovWstring*> keys) {
    // The key is built in a buffer of the calling thread's, so a lookup allocates only for a longer key than before.
    struct KeyBuffer {
        Units units;
    };
    Units& key = PerThread<KeyBuffer>::own().units;
    writeKey(key, keys);
    const auto& seeded = store().current().seeded.at(static_cast<std::size_t>(operation));
    const auto found = seeded.find(key);
    return found == seeded.end() ? nullptr : &found->second;
}

}  // namespace standin
