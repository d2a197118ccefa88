/*
 * Prints each outcome as it is reported and counts it, so that the summary can be made from three
 * counters without keeping the lines.
 */
#pragma once

#include <iostream>
#include <string>

namespace hostcheck {

// One line per check, as it ends, and the tally for the last line.
class Report {
public:
    void passed(const std::string& check, const std::string& detail = "") {
        ++passed_;
        line("ok  ", check, detail);
    }
    void failed(const std::string& check, const std::string& reason) {
        ++failed_;
        line("FAIL", check, reason);
    }
    void skipped(const std::string& check, const std::string& reason) {
        ++skipped_;
        line("skip", check, reason);
    }

    int failures() const { return failed_; }

    // The last line, which starts with "host check:".
    std::string summary() const {
        // Skipped checks don't count as run: 5 passed, 1 failed and 2 skipped give "host check:
        // FAILED: 1 of 6 checks failed, 2 skipped".
        const int run = passed_ + failed_;
        std::string text = failed_ == 0 ? "host check: passed: all " + std::to_string(run) + " checks passed"
                                        : "host check: FAILED: " + std::to_string(failed_) + " of " +
                                              std::to_string(run) + " checks failed";
        if (skipped_ > 0) {
            text += ", " + std::to_string(skipped_) + " skipped";
        }
        return text;
    }

private:
    static void line(const char* status, const std::string& check, const std::string& detail) {
        // std::endl flushes, so a line already reported is not lost in the stream's buffer if the
        // process dies in a later check.
        std::cout << status << ' ' << check << (detail.empty() ? "" : ": ") << detail << std::endl;
    }

    int passed_ = 0;
    int failed_ = 0;
    int skipped_ = 0;
};

}  // namespace hostcheck
