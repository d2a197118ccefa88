#include "Store.h"

#include <algorithm>
#include <functional>
#include <string_view>

namespace standin {

std::size_t UnitsHash::operator()(const Units& units) const noexcept {
    // The standard library's hash of the units' bytes (reading any object as chars is allowed).
    const auto* bytes =
        reinterpret_cast<const char*>(units.data());  // NOLINT(cppcoreguidelines-pro-type-reinterpret-cast)
    return std::hash<std::string_view>{}(std::string_view(bytes, units.size() * sizeof(TovWchar)));
}

namespace {

void appendName(Units& key, const TovWchar* units, std::uint32_t length) {
    key.push_back(static_cast<TovWchar>(length >> 16U));
    key.push_back(static_cast<TovWchar>(length & 0xFFFFU));
    key.append(units, length);
}

}  // namespace

Units keyOf(std::initializer_list<const Units*> names) {
    Units key;
    for (const Units* name : names) {
        appendName(key, name->data(), static_cast<std::uint32_t>(name->size()));
    }
    return key;
}

const Units& lookupKeyOf(std::initializer_list<const TovWstring*> names) {
    std::size_t size = 0;
    for (const TovWstring* name : names) {
        size += 2 + std::size_t{name->length()};
    }
    thread_local Units key;
    key.resize(size);
    TovWchar* out = key.data();
    for (const TovWstring* name : names) {
        const std::uint32_t length = name->length();
        *out++ = static_cast<TovWchar>(length >> 16U);
        *out++ = static_cast<TovWchar>(length & 0xFFFFU);
        out = std::copy_n(name->c_str(), length, out);
    }
    return key;
}

const Snapshot& Store::current() {
    struct Seen {
        std::uint64_t version = 0;
        std::shared_ptr<const Snapshot> snapshot;
    };
    thread_local Seen seen;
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

}  // namespace standin
