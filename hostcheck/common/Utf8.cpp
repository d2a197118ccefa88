#include "common/Utf8.h"

namespace hostcheck {

std::string utf8(const std::u16string& units) {
    std::string text;
    for (std::size_t at = 0; at < units.size(); ++at) {
        char32_t point = units[at];
        if (point >= 0xD800 && point <= 0xDBFF && at + 1 < units.size() && units[at + 1] >= 0xDC00 &&
            units[at + 1] <= 0xDFFF) {
            point = 0x10000 + ((point - 0xD800) << 10U) + (units[++at] - 0xDC00);
        } else if (point >= 0xD800 && point <= 0xDFFF) {
            point = '?';
        }
        if (point < 0x80) {
            text += static_cast<char>(point);
        } else if (point < 0x800) {
            text += static_cast<char>(0xC0 | (point >> 6U));
            text += static_cast<char>(0x80 | (point & 0x3FU));
        } else if (point < 0x10000) {
            text += static_cast<char>(0xE0 | (point >> 12U));
            text += static_cast<char>(0x80 | ((point >> 6U) & 0x3FU));
            text += static_cast<char>(0x80 | (point & 0x3FU));
        } else {
            text += static_cast<char>(0xF0 | (point >> 18U));
            text += static_cast<char>(0x80 | ((point >> 12U) & 0x3FU));
            text += static_cast<char>(0x80 | ((point >> 6U) & 0x3FU));
            text += static_cast<char>(0x80 | (point & 0x3FU));
        }
    }
    return text;
}

}  // namespace hostcheck
