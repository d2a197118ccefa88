#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hostcheck {

// The most of any one text of the checked process that the report shows: what is kept of a check's JVM words,
// of its bridge words and of the host's output in all, and of the text in a check's line. Each is cut from
// its start, so a secret's first bytes are enough to mask it, the rest of a longer one masked as a cut end.
inline constexpr std::size_t kLongestShown = std::size_t{64} * 1024;

// The passwords and named values a run has seen, each to be masked wherever it shows: in its UTF-8 form (as
// Java and the report carry text) and in its UTF-16 forms of either byte order (as a host may write its own
// strings). Matched all at once (Aho-Corasick), so that masking takes time linear in the text whatever the
// number of secrets, and every byte that any secret covers is masked: one secret inside another ("b" in
// "pw-of-bob") never leaves part of the longer one showing.
class Secrets {
public:
    // Adds secrets, all at once: the matcher is made anew once per call, so that masking never changes it.
    void add(const std::vector<std::u16string>& secrets);

    // The text with each run of bytes that secrets cover replaced by "****". cut: the text was cut short, so
    // an end that may begin a secret is masked too.
    std::string masked(std::string_view text, bool cut = false) const;
    // Text of the checked process for a check's own line: masked, and cut to kLongestShown bytes with a note of
    // how many more there were.
    std::string maskedForLine(std::string_view text) const;
    // The same, of text already cut to at most kLongestShown bytes, more bytes not kept.
    std::string maskedForLine(std::string_view kept, std::size_t more) const;
    // Whether the secrets added pass what the matcher holds: every text is then masked whole.
    bool masksAll() const { return tooMany_; }
    // The most bytes of secrets' forms the matcher holds.
    static std::size_t mostBytes();

private:
    void addForm(std::string_view form);
    void link();

    // One state a byte: the trie of every form, children as a list of siblings.
    struct State {
        std::int32_t firstChild = -1;
        std::int32_t nextSibling = -1;
        std::int32_t fallback = 0;  // the state of the longest proper suffix that is also in the trie
        std::uint32_t depth = 0;
        std::uint32_t longest = 0;  // the longest form that ends here, in bytes; 0 for none
        unsigned char byte = 0;
    };
    std::int32_t child(std::int32_t state, unsigned char byte) const;
    std::int32_t step(std::int32_t state, unsigned char byte) const;

    std::vector<State> states_{State{}};
    std::size_t bytes_ = 0;        // of every form added
    bool tooMany_ = false;         // more than the matcher holds: everything is masked
};

}  // namespace hostcheck
