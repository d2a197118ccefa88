/*
 * Masks secrets in text by searching for all of them at once with an Aho-Corasick automaton. add()
 * puts the byte forms of each secret into a tree of states, and link() then gives each state its
 * fallback, the state of the longest proper suffix that also begins some form. masked() walks the
 * text through these states in one pass and replaces the covered bytes. States refer to each other
 * by index into states_, with 0 as the root, and new ones are usable only after link() has run.
 */
#include "common/Secrets.h"

#include <algorithm>
#include <deque>

#include "common/Utf8.h"

namespace hostcheck {
namespace {

// The forms the matcher holds in all, a few times that in memory; past it, every text is masked whole.
constexpr std::size_t kMostBytes = std::size_t{2} * 1024 * 1024;

// Of fixed length, so that it does not tell how long the secret was.
constexpr const char* kMask = "****";

std::string utf16(const std::u16string& units, bool bigEndian) {
    std::string bytes;
    bytes.reserve(units.size() * 2);
    for (const char16_t unit : units) {
        const auto low = static_cast<char>(unit & 0xFFU);
        const auto high = static_cast<char>(unit >> 8U);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

}  // namespace

void Secrets::add(const std::vector<std::u16string>& secrets) {
    for (const std::u16string& secret : secrets) {
        if (secret.empty()) {
            continue;
        }
        // A secret may show up as UTF-8 or as raw UTF-16 in either byte order. "ab" gives 61 62,
        // then 61 00 62 00, then 00 61 00 62: 10 bytes towards kMostBytes.
        for (const std::string& form : {utf8(secret), utf16(secret, false), utf16(secret, true)}) {
            // A line shows at most kLongestShown bytes of a text, so a longer form could not
            // appear whole in it and its beginning is enough to match.
            addForm(std::string_view(form).substr(0, kLongestShown));
        }
    }
    // Links everything anew, because a new form can also give older states a longer fallback.
    link();
}

void Secrets::addForm(std::string_view form) {
    // Repeated forms count too, though they add no states. The limit also keeps every index within
    // 32 bits.
    bytes_ += form.size();
    if (bytes_ > kMostBytes) {
        tooMany_ = true;
        return;
    }
    std::int32_t state = 0;
    for (const char each : form) {
        const auto byte = static_cast<unsigned char>(each);
        std::int32_t next = child(state, byte);
        if (next < 0) {
            next = static_cast<std::int32_t>(states_.size());
            State made;
            made.nextSibling = states_[static_cast<std::size_t>(state)].firstChild;
            made.depth = states_[static_cast<std::size_t>(state)].depth + 1;
            made.byte = byte;
            states_.push_back(made);
            states_[static_cast<std::size_t>(state)].firstChild = next;
        }
        state = next;
    }
    // Taken only after the loop, since push_back may move the states. longest equal to depth marks
    // a form's end; a length inherited in link() is always smaller.
    State& end = states_[static_cast<std::size_t>(state)];
    end.longest = end.depth;
}

std::int32_t Secrets::child(std::int32_t state, unsigned char byte) const {
    for (std::int32_t next = states_[static_cast<std::size_t>(state)].firstChild; next >= 0;
         next = states_[static_cast<std::size_t>(next)].nextSibling) {
        if (states_[static_cast<std::size_t>(next)].byte == byte) {
            return next;
        }
    }
    return -1;
}

std::int32_t Secrets::step(std::int32_t state, unsigned char byte) const {
    for (;;) {
        const std::int32_t next = child(state, byte);
        if (next >= 0) {
            return next;
        }
        // A fallback is always shallower than its state, so the loop reaches the root at the
        // latest, where an unmatched byte simply leaves the search.
        if (state == 0) {
            return 0;
        }
        state = states_[static_cast<std::size_t>(state)].fallback;
    }
}

// Each state's fallback, breadth first so that a shorter suffix's state is done before it is needed; and the
// longest form that ends in each state, its own or its fallback's.
void Secrets::link() {
    std::deque<std::int32_t> queue;
    // The first level is set by hand: step() from the root would find each of these states itself
    // and make it its own fallback.
    for (std::int32_t next = states_[0].firstChild; next >= 0; next = states_[static_cast<std::size_t>(next)].nextSibling) {
        State& first = states_[static_cast<std::size_t>(next)];
        first.fallback = 0;
        first.longest = first.depth == first.longest ? first.longest : 0;
        queue.push_back(next);
    }
    while (!queue.empty()) {
        const std::int32_t state = queue.front();
        queue.pop_front();
        for (std::int32_t next = states_[static_cast<std::size_t>(state)].firstChild; next >= 0;
             next = states_[static_cast<std::size_t>(next)].nextSibling) {
            State& made = states_[static_cast<std::size_t>(next)];
            made.fallback = step(states_[static_cast<std::size_t>(state)].fallback, made.byte);
            // A form's own end keeps its full length. Other states take the fallback's, recomputed
            // each time as a later add() may have changed it.
            if (made.longest != made.depth) {
                made.longest = states_[static_cast<std::size_t>(made.fallback)].longest;
            }
            queue.push_back(next);
        }
    }
}

std::size_t Secrets::mostBytes() { return kMostBytes; }

std::string Secrets::maskedForLine(std::string_view text) const {
    const std::size_t kept = std::min(text.size(), kLongestShown);
    return maskedForLine(text.substr(0, kept), text.size() - kept);
}

std::string Secrets::maskedForLine(std::string_view kept, std::size_t more) const {
    if (more == 0) {
        return masked(kept);
    }
    return masked(kept, true) + " (" + std::to_string(more) + " bytes more not shown)";
}

std::string Secrets::masked(std::string_view text, bool cut) const {
    if (tooMany_) {
        return text.empty() ? std::string() : kMask;
    }
    // The runs of covered bytes, [start, end), merged as each new form's end comes.
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    const auto cover = [&runs](std::size_t start, std::size_t end) {
        // Touching runs merge as well, so "abab" with the secret "ab" becomes one mask. Ends only
        // grow, so only the start needs comparing: with "abc" and "bcd" in "xabcdy", [1,4) and
        // [2,5) become [1,5), shown as "x****y".
        while (!runs.empty() && runs.back().second >= start) {
            start = std::min(start, runs.back().first);
            runs.pop_back();
        }
        runs.emplace_back(start, end);
    };
    std::int32_t state = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        state = step(state, static_cast<unsigned char>(text[at]));
        // The longest form ending here is enough, as shorter ones that end at the same byte lie
        // within it.
        if (const std::uint32_t longest = states_[static_cast<std::size_t>(state)].longest; longest > 0) {
            cover(at + 1 - longest, at + 1);
        }
    }
    // In a text that was cut, a secret may have lost its end. The state's depth is how many last
    // bytes begin some form: with "abcdef", a cut text "xabc" becomes "x****".
    if (const std::uint32_t begun = states_[static_cast<std::size_t>(state)].depth; cut && begun > 0) {
        cover(text.size() - begun, text.size());
    }
    std::string shown;
    shown.reserve(text.size());
    std::size_t from = 0;
    for (const auto& [start, end] : runs) {
        shown.append(text.substr(from, start - from));
        shown += kMask;
        from = end;
    }
    shown.append(text.substr(from));
    return shown;
}

}  // namespace hostcheck
