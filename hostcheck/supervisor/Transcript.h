#pragma once

#include <string>
#include <vector>

#include "common/Secrets.h"

namespace hostcheck {

// The report as the operator reads it, written by the supervising process alone, and only once the checks have
// ended: one line per check, what
// the JVM and the bridge said under the check it belongs to, how much the host wrote to its output (or, if
// asked, that output itself), and the summary last. Everything that came from the checked process is
// escaped, so it can neither start a line nor move the cursor. What the JVM, the bridge and the host wrote
// also has every secret seen masked, as a whole before it is split into lines, and is kept up to a bound under
// each check, the rest counted. The checks' own lines hold the checked process's text (an exception's message,
// a user) framed (HostText.h): that text alone is masked, when the report is written, with every secret of the
// run, as the rest of the line holds the keys given and lengths, never a password or value, and a named value
// as short as "a" would garble it.
class Transcript {
public:
    explicit Transcript(bool showHostOutput) : showHostOutput_(showHostOutput) {}

    void begin(const std::string& check);
    void passed(const std::string& check, const std::string& detail);
    void failed(const std::string& check, const std::string& reason);
    void skipped(const std::string& check, const std::string& reason);

    void jvm(const std::string& text) { jvm_.add(text); }
    void bridge(const std::string& text) { bridge_.add(text); }
    // Bytes of a record past the longest the channel reads, counted.
    void unread(std::size_t bytes) { unreadBytes_ += bytes; }
    void hostOutput(const std::string& bytes);
    void secrets(const std::vector<std::u16string>& texts) { secrets_.add(texts); }
    // Text from the checked process that this process puts in a line of its own, masked.
    std::string masked(const std::string& text) const { return secrets_.maskedForLine(text); }

    // The check that is running, for a report of how the process ended.
    const std::string& current() const { return current_; }
    int failures() const { return failed_; }

    // What is still held under the last check, then the summary line; and then the whole report, written.
    void finish();

private:
    // Text of the checked process kept to be shown, and how many bytes of it were not kept.
    struct Kept {
        std::string text;
        std::size_t dropped = 0;
        void add(const std::string& more);  // up to kKeptWords bytes
    };

    // Everything of the report is held until finish(), so that what the checked process wrote is masked by
    // every secret the checks saw, a password the host wrote before the check that asks for it among them:
    // lines as they are, and the text of labelled() to be masked then.
    struct Held {
        std::string line;
        bool checks = false;  // a check's line: its framed texts masked, all of it escaped, as it is written
        const char* label = nullptr;
        std::string text;  // of the checked process, unmasked
        std::size_t dropped = 0;
        std::string bound;
    };
    void hold(std::string line, bool checks = false) { held_.push_back({std::move(line), checks, nullptr, "", 0, ""}); }
    void write(const Held& held) const;

    void line(const char* status, const std::string& check, const std::string& detail);
    void notes();
    // Each line of the text masked and escaped, labelled; then what was not kept, counted; the text emptied.
    void labelled(const char* label, Kept& kept, const std::string& bound);

    // What the host wrote during one check, kept to be shown before the summary: masked then, once every
    // secret the checks see is known (a host may print one before the check that asks for it).
    struct HostOutput {
        std::string check;
        Kept output;
    };

    bool showHostOutput_;
    std::string current_ = "the start of the JVM";
    Kept jvm_;
    Kept bridge_;
    std::string hostOutput_;        // kept to be shown, up to kKeptOutput bytes in all
    std::size_t hostBytes_ = 0;     // written since the last check's line
    std::size_t keptBytes_ = 0;     // kept in all
    std::size_t droppedBytes_ = 0;  // written since the last check's line and not kept
    std::vector<HostOutput> shownLater_;
    std::size_t unreadBytes_ = 0;  // of records, since the last check's line
    Secrets secrets_;
    std::vector<Held> held_;
    int passed_ = 0;
    int failed_ = 0;
    int skipped_ = 0;
};

}  // namespace hostcheck
