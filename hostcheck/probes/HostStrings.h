#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "HostUnit.h"
#include "TovWstring.h"

// Host strings as the checks make and read them.
namespace hostcheck {

using dravel::HostUnit;

inline std::u16string contentOf(const TovWstring& text) { return {text.c_str(), text.c_str() + text.length()}; }

// The units of a text in the host's unit type, with a NUL after them.
inline std::vector<HostUnit> hostUnits(const std::u16string& text) {
    std::vector<HostUnit> units(text.begin(), text.end());
    units.push_back(0);
    return units;
}

inline void assignText(TovWstring& target, const std::u16string& text) {
    const std::vector<HostUnit> units = hostUnits(text);
    target.assign(units.data(), static_cast<std::uint32_t>(text.size()));
}

// A host string at the start of a buffer whose bytes past sizeof(TovWstring) hold a known pattern: host
// libraries that write past the size their headers declare (headers of one version, libraries of another)
// change it.
class GuardedString {
public:
    static constexpr std::size_t kGuardBytes = 256;

    GuardedString() : bytes_(patterned()), string_(new (bytes_.get()) TovWstring()) {}
    GuardedString(const GuardedString&) = delete;
    GuardedString& operator=(const GuardedString&) = delete;
    ~GuardedString() { end(); }

    TovWstring& get() { return *string_; }

    // Ends the string and tells whether the bytes past it are as they were.
    bool endIntact() {
        end();
        const unsigned char* const guard = bytes_.get() + sizeof(TovWstring);
        return std::all_of(guard, guard + kGuardBytes, [](unsigned char byte) { return byte == kPattern; });
    }

private:
    static constexpr unsigned char kPattern = 0xA5;

    static std::unique_ptr<unsigned char[]> patterned() {
        auto bytes = std::make_unique<unsigned char[]>(sizeof(TovWstring) + kGuardBytes);
        std::memset(bytes.get(), kPattern, sizeof(TovWstring) + kGuardBytes);
        return bytes;
    }

    void end() {
        if (string_ != nullptr) {
            string_->~TovWstring();
            string_ = nullptr;
        }
    }

    std::unique_ptr<unsigned char[]> bytes_;
    TovWstring* string_;
};

}  // namespace hostcheck
