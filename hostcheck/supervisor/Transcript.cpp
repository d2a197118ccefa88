/*
 * Gathers a run's results and the text that came with them, and prints the report when finish() is
 * called. Each result becomes a held line, and notes() then places under it what has built up
 * since the last flush. finish() flushes once more, adds the host output kept, and passes the held
 * entries in order to write(), which does the masking. Secrets may therefore arrive at any time
 * before finish().
 */
#include "supervisor/Transcript.h"

#include <algorithm>
#include <iostream>

#include "common/Channel.h"
#include "common/HostText.h"
#include "common/TerminalEscapes.h"

namespace hostcheck {
namespace {

// What is kept of the host's output to be shown, in all, and of the JVM's words, and of the bridge's, under one
// check; the rest is only counted.
constexpr std::size_t kKeptOutput = kLongestShown;
constexpr std::size_t kKeptWords = kLongestShown;

}  // namespace

void Transcript::begin(const std::string& check) {
    // Flushed before current_ changes, since notes() names current_ as the check during which the
    // host wrote.
    notes();
    current_ = check;
}

void Transcript::passed(const std::string& check, const std::string& detail) {
    ++passed_;
    line("ok  ", check, detail);
}

void Transcript::failed(const std::string& check, const std::string& reason) {
    ++failed_;
    line("FAIL", check, reason);
}

void Transcript::skipped(const std::string& check, const std::string& reason) {
    ++skipped_;
    line("skip", check, reason);
}

void Transcript::hostOutput(const std::string& bytes) {
    hostBytes_ += bytes.size();
    if (showHostOutput_) {
        const std::string kept = bytes.substr(0, kKeptOutput - keptBytes_);  // keptBytes_ never passes kKeptOutput
        // notes() does not reset keptBytes_, so the bound spans the run: with 10 bytes of room
        // left, a 25-byte write keeps 10 and adds 15 to droppedBytes_.
        keptBytes_ += kept.size();
        hostOutput_ += kept;
        droppedBytes_ += bytes.size() - kept.size();
    }
}

void Transcript::finish() {
    notes();
    for (HostOutput& shown : shownLater_) {
        hold("     host output during " + escaped(shown.check) + ':');
        labelled("host output", shown.output, "only the first " + std::to_string(kKeptOutput) + " bytes of a run are");
    }
    if (secrets_.masksAll()) {
        std::cout << "     note: the passwords and named values seen hold more than " << Secrets::mostBytes()
                  << " bytes in all, more than the masking holds: everything of the checked process's own text is "
                     "shown as ****"
                  << std::endl;
    }
    for (const Held& held : held_) {
        write(held);
    }
    held_.clear();
    // Skipped checks stay out of the total: 5 passed, 1 failed and 2 skipped give "1 of 6 checks
    // failed, 2 skipped".
    const int run = passed_ + failed_;
    std::string text = failed_ == 0 ? "host check: passed: all " + std::to_string(run) + " checks passed"
                                    : "host check: FAILED: " + std::to_string(failed_) + " of " + std::to_string(run) +
                                          " checks failed";
    if (skipped_ > 0) {
        text += ", " + std::to_string(skipped_) + " skipped";
    }
    std::cout << text << std::endl;
}

void Transcript::line(const char* status, const std::string& check, const std::string& detail) {
    // The parentheses make a string first: status + ' ' would be pointer arithmetic.
    hold(status + (' ' + check) + (detail.empty() ? "" : ": ") + detail, true);
    notes();
}

void Transcript::notes() {
    const std::string bound = "only the first " + std::to_string(kKeptWords) + " bytes under a check are";
    labelled("jvm", jvm_, bound);
    labelled("bridge", bridge_, bound);
    if (unreadBytes_ > 0) {
        hold("     note: " + std::to_string(unreadBytes_) +
             " bytes of the checking process's records were not read: a record holds at most " +
             std::to_string(kLongestPayload));
        unreadBytes_ = 0;
    }
    if (hostBytes_ > 0) {
        hold("     the host's process wrote " + std::to_string(hostBytes_) + " bytes to its output during " +
             escaped(current_) +
             (showHostOutput_ ? " (shown before the summary)"
                              : " (not shown, as it may hold a secret: --show-host-output shows it)"));
        if (showHostOutput_) {
            // Queued even if hostOutput_ is empty because the bound was reached earlier, so that
            // the dropped bytes are still reported.
            shownLater_.push_back({current_, {hostOutput_, droppedBytes_}});
        }
        hostBytes_ = 0;
        droppedBytes_ = 0;
    }
    hostOutput_.clear();
}

void Transcript::Kept::add(const std::string& more) {
    // The inner min keeps the unsigned subtraction from wrapping; once the text is full, taken is
    // 0 and all of more counts as dropped.
    const std::size_t taken = std::min(more.size(), kKeptWords - std::min(kKeptWords, text.size()));
    text.append(more, 0, taken);
    dropped += more.size() - taken;
}

void Transcript::labelled(const char* label, Kept& kept, const std::string& bound) {
    if (!kept.text.empty() || kept.dropped > 0) {
        // The label is held as a bare pointer until it is written, so it must live that long; the
        // callers pass string literals.
        held_.push_back({"", false, label, std::move(kept.text), kept.dropped, bound});
    }
    // A moved-from string has no guaranteed content, so both text and count start afresh for the
    // next check.
    kept = Kept{};
}

void Transcript::write(const Held& held) const {
    if (held.checks) {
        // Framed text is masked before it is escaped, as escaping could change the bytes a secret
        // is matched by.
        std::cout << unframed(
                         held.line, [](std::string_view text) { return escaped(text); },
                         [this](std::string_view text, std::size_t more) { return escaped(secrets_.maskedForLine(text, more)); })
                  << std::endl;
        return;
    }
    if (held.label == nullptr) {
        std::cout << held.line << std::endl;
        return;
    }
    // Masked whole: a secret that holds a line end is masked across it.
    const std::string text = secrets_.masked(held.text, held.dropped > 0);
    // "a\n\nb\n" gives three labelled lines, the second empty; the final line end adds none, as
    // start then equals the size.
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::cout << "     " << held.label << ": " << escaped(std::string_view(text).substr(start, end - start))
                  << std::endl;
        start = end + 1;
    }
    if (held.dropped > 0) {
        std::cout << "     " << held.label << ": (" << held.dropped << " bytes more not shown: " << held.bound << ")"
                  << std::endl;
    }
}

}  // namespace hostcheck
