#include "TovWstring.h"

#include <cstring>

#include "Counters.h"

// Only the units up to the NUL are ever read, so the rest of the inline buffer is left as it is.
// NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init)
TovWstring::TovWstring() : data_(inline_), length_(0), capacity_(kInlineUnits) {
    inline_[0] = 0;
    standin::countStringBorn();
}

TovWstring::TovWstring(const TovWstring& other) : TovWstring() { assign(other.data_, other.length_); }

TovWstring::~TovWstring() {
    if (data_ != inline_) {
        delete[] data_;
    }
    standin::countStringDied(length_);
}

TovWstring& TovWstring::assign(const TovWchar* units, std::uint32_t count) {
    if (count <= capacity_) {
        // The units may lie inside this string's own content, never before it, so copying forward is
        // safe. A plain loop, not memmove: most strings are short, and the call would cost more.
        for (std::uint32_t index = 0; index < count; ++index) {
            data_[index] = units[index];
        }
    } else {
        auto* larger = new TovWchar[std::size_t{count} + 1];
        std::memcpy(larger, units, std::size_t{count} * sizeof(TovWchar));
        if (data_ != inline_) {
            delete[] data_;
        }
        data_ = larger;
        capacity_ = count;
    }
    length_ = count;
    data_[count] = 0;
    return *this;
}

TovWstring& TovWstring::operator=(const TovWstring& other) {
    if (this != &other) {
        assign(other.data_, other.length_);
    }
    return *this;
}

bool TovWstring::equals(const TovWchar* text) const {
    for (std::uint32_t index = 0; index < length_; ++index) {
        if (text[index] != data_[index] || text[index] == 0) {
            return false;
        }
    }
    return text[length_] == 0;
}
