#include "common/TerminalEscapes.h"

#include <array>

namespace hostcheck {
namespace {

std::string hexByte(unsigned char byte) {
    static constexpr std::array<char, 16> kHex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                  '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
    return std::string("\\x") + kHex.at(byte >> 4U) + kHex.at(byte & 0xFU);
}

// The length of the well-formed UTF-8 sequence at the start of text, or 0; its code point in point.
std::size_t sequenceAt(std::string_view text, char32_t& point) {
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    char32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, point = lead & 0x1FU, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, point = lead & 0x0FU, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, point = lead & 0x07U, minimum = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t index = 1; index < length; ++index) {
        const auto next = static_cast<unsigned char>(text[index]);
        if ((next & 0xC0U) != 0x80U) {
            return 0;
        }
        point = (point << 6U) | (next & 0x3FU);
    }
    const bool surrogate = point >= 0xD800 && point <= 0xDFFF;
    return point < minimum || point > 0x10FFFF || surrogate ? 0 : length;
}

// Whether a code point is a bidirectional control: shown as is, it would reorder what follows it on the line.
bool reorders(char32_t point) {
    return point == 0x061C || point == 0x200E || point == 0x200F || (point >= 0x202A && point <= 0x202E) ||
           (point >= 0x2066 && point <= 0x2069);
}

std::string codePoint(char32_t point) {
    std::string digits;
    for (; point != 0 || digits.empty(); point >>= 8U) {
        digits.insert(0, hexByte(static_cast<unsigned char>(point & 0xFFU)).substr(2));
    }
    return "\\u{" + digits + "}";
}

}  // namespace

std::string escaped(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text[0]);
        std::size_t taken = 1;
        if (byte == '\\') {
            shown += "\\\\";
        } else if (byte == '\n') {
            shown += "\\n";
        } else if (byte == '\t') {
            shown += "\\t";
        } else if (byte == '\r') {
            shown += "\\r";
        } else if (byte == 0x1B) {
            shown += "\\e";
        } else if (byte < 0x20 || byte == 0x7F) {
            shown += hexByte(byte);
        } else if (byte < 0x80) {
            shown += static_cast<char>(byte);
        } else {
            char32_t point = 0;
            taken = sequenceAt(text, point);
            if (taken == 0) {
                taken = 1;
                shown += hexByte(byte);
            } else if (point < 0xA0 || reorders(point)) {
                shown += codePoint(point);  // a C1 control, or one that reorders the line
            } else {
                shown.append(text.substr(0, taken));
            }
        }
        text.remove_prefix(taken);
    }
    return shown;
}

}  // namespace hostcheck
