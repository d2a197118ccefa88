#pragma once

#include <string>
#include <vector>

namespace hostcheck {

// The report as the operator reads it, written by the supervising process alone: one line per check, what
// the JVM and the bridge said under the check it belongs to, how much the host wrote to its output (or, if
// asked, that output itself), and the summary last. Everything that came from the checked process is
// escaped, so it can neither start a line nor move the cursor. What the JVM, the bridge and the host wrote
// also has every secret seen masked; the checks' own lines are not masked, as they hold the keys given, the
// user shown on purpose and lengths, never a password or value, and a named value as short as "a" would
// garble them.
class Transcript {
public:
    explicit Transcript(bool showHostOutput) : showHostOutput_(showHostOutput) {}

    void begin(const std::string& check);
    void passed(const std::string& check, const std::string& detail);
    void failed(const std::string& check, const std::string& reason);
    void skipped(const std::string& check, const std::string& reason);

    void jvm(const std::string& text) { jvm_ += text; }
    void bridge(const std::string& text) { bridge_ += text; }
    void hostOutput(const std::string& bytes);
    void secret(const std::string& text) { secrets_.push_back(text); }

    // The check that is running, for a report of how the process ended.
    const std::string& current() const { return current_; }
    int failures() const { return failed_; }

    // What is still held under the last check, then the summary line.
    void finish();

private:
    void line(const char* status, const std::string& check, const std::string& detail);
    void notes();
    void labelled(const char* label, std::string& text);
    std::string shown(const std::string& text) const;  // escaped and masked

    // What the host wrote during one check, kept to be shown before the summary: masked then, once every
    // secret the checks see is known (a host may print one before the check that asks for it).
    struct HostOutput {
        std::string check;
        std::string text;
        std::size_t dropped;
    };

    bool showHostOutput_;
    std::string current_ = "the start of the JVM";
    std::string jvm_;
    std::string bridge_;
    std::string hostOutput_;        // kept to be shown, up to kKeptOutput bytes in all
    std::size_t hostBytes_ = 0;     // written since the last check's line
    std::size_t keptBytes_ = 0;     // kept in all
    std::size_t droppedBytes_ = 0;  // written since the last check's line and not kept
    std::vector<HostOutput> shownLater_;
    std::vector<std::string> secrets_;
    int passed_ = 0;
    int failed_ = 0;
    int skipped_ = 0;
};

}  // namespace hostcheck
