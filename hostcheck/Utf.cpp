/*
 * Converts between UTF-8 bytes and UTF-16 units, strictly one way and leniently the other.
 * Decoding gives nothing at all for malformed input, while encoding replaces each unpaired
 * surrogate and goes on. A text with an unpaired surrogate therefore doesn't survive the way there
 * and back.
 */
#include "Utf.h"

#include <cstdint>

namespace hostcheck {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isSurrogate(char32_t point) { return point >= 0xD800 && point <= 0xDFFF; }

// The lead byte's high bits tell the length, and each further byte carries six bits. U+20AC takes
// three: E2 82 AC.
void appendUtf8(std::string& out, char32_t point) {
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6U));
        out += static_cast<char>(0x80 | (point & 0x3FU));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | (point >> 12U));
        out += static_cast<char>(0x80 | ((point >> 6U) & 0x3FU));
        out += static_cast<char>(0x80 | (point & 0x3FU));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18U));
        out += static_cast<char>(0x80 | ((point >> 12U) & 0x3FU));
        out += static_cast<char>(0x80 | ((point >> 6U) & 0x3FU));
        out += static_cast<char>(0x80 | (point & 0x3FU));
    }
}

}  // namespace

std::optional<std::u16string> fromUtf8(std::string_view text) {
    std::u16string units;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<std::uint8_t>(text[at]);
        std::size_t extra = 0;
        char32_t point = 0;
        // The smallest code point that needs this length. C0 80 decodes to 0, below 0x80, and is
        // refused as an overlong form.
        char32_t least = 0;
        if (lead < 0x80) {
            point = lead;
        } else if ((lead & 0xE0U) == 0xC0) {
            extra = 1;
            point = lead & 0x1FU;
            least = 0x80;
        } else if ((lead & 0xF0U) == 0xE0) {
            extra = 2;
            point = lead & 0x0FU;
            least = 0x800;
        } else if ((lead & 0xF8U) == 0xF0) {
            extra = 3;
            point = lead & 0x07U;
            least = 0x10000;
        } else {
            // A continuation byte in lead position, or F8 and above.
            return std::nullopt;
        }
        // The last byte needed is at + extra, so this must hold before the loop reads ahead.
        if (at + extra >= text.size()) {
            return std::nullopt;  // cut short
        }
        for (std::size_t next = 1; next <= extra; ++next) {
            const auto unit = static_cast<std::uint8_t>(text[at + next]);
            if ((unit & 0xC0U) != 0x80) {
                return std::nullopt;
            }
            point = (point << 6U) | (unit & 0x3FU);
        }
        if (point < least || point > 0x10FFFF || isSurrogate(point)) {
            return std::nullopt;
        }
        if (point < 0x10000) {
            units += static_cast<char16_t>(point);
        } else {
            // Above U+FFFF the offset from 0x10000 has 20 bits, ten for each surrogate: U+1F600
            // leaves 0xF600, which gives D83D DE00.
            units += static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10U));
            units += static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FFU));
        }
        at += extra + 1;
    }
    return units;
}

std::string toUtf8(const std::u16string& units) {
    std::string out;
    for (std::size_t at = 0; at < units.size(); ++at) {
        const char32_t unit = units[at];
        // The next unit is read only when there is one; a high surrogate at the end falls through
        // to the replacement.
        if (unit >= 0xD800 && unit <= 0xDBFF && at + 1 < units.size() && units[at + 1] >= 0xDC00 &&
            units[at + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10U) + (units[at + 1] - 0xDC00));
            // Steps over the low surrogate just used, which would otherwise be written again as a
            // replacement.
            ++at;
        } else {
            appendUtf8(out, isSurrogate(unit) ? kReplacement : unit);
        }
    }
    return out;
}

}  // namespace hostcheck
