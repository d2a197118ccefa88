#include "common/HostText.h"

#include <algorithm>

#include "common/Secrets.h"

namespace hostcheck {
namespace {

// Starts a frame: then the kept bytes' count, ',', the count of those not kept, ':', the kept bytes.
constexpr char kFrame = '\x1e';

// The decimal number at text[at], up to the character end; at is moved past end. False if there is none.
bool number(std::string_view text, std::size_t& at, char end, std::size_t& value) {
    const std::size_t stop = text.find(end, at);
    if (stop == std::string_view::npos || stop == at || stop - at > 19) {
        return false;
    }
    value = 0;
    for (std::size_t digit = at; digit < stop; ++digit) {
        if (text[digit] < '0' || text[digit] > '9') {
            return false;
        }
        value = value * 10 + static_cast<std::size_t>(text[digit] - '0');
    }
    at = stop + 1;
    return true;
}

}  // namespace

std::string framedHostText(std::string_view text) {
    const std::size_t kept = std::min(text.size(), kLongestShown);
    return kFrame + std::to_string(kept) + ',' + std::to_string(text.size() - kept) + ':' +
           std::string(text.substr(0, kept));
}

std::string unframed(std::string_view line, const std::function<std::string(std::string_view)>& plain,
                     const std::function<std::string(std::string_view, std::size_t)>& host) {
    std::string shown;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t frame = line.find(kFrame, at);
        shown += plain(line.substr(at, frame == std::string_view::npos ? std::string_view::npos : frame - at));
        if (frame == std::string_view::npos) {
            break;
        }
        std::size_t kept = 0;
        std::size_t more = 0;
        at = frame + 1;
        if (!number(line, at, ',', kept) || !number(line, at, ':', more) || kept > line.size() - at) {
            shown += host(line.substr(frame + 1), 0);
            break;
        }
        shown += host(line.substr(at, kept), more);
        at += kept;
    }
    return shown;
}

}  // namespace hostcheck
