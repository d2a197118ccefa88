#include "supervisor/Transcript.h"

#include <iostream>

#include "common/Shown.h"

namespace hostcheck {
namespace {

// What is kept of the host's output to be shown, in all; the rest is only counted.
constexpr std::size_t kKeptOutput = std::size_t{64} * 1024;

}  // namespace

void Transcript::begin(const std::string& check) {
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
        keptBytes_ += kept.size();
        hostOutput_ += kept;
        droppedBytes_ += bytes.size() - kept.size();
    }
}

void Transcript::finish() {
    notes();
    for (HostOutput& output : shownLater_) {
        std::cout << "     host output during " << escaped(output.check) << ':' << std::endl;
        labelled("host output", output.text);
        if (output.dropped > 0) {
            std::cout << "     host output: (" << output.dropped << " bytes more not kept: only the first "
                      << kKeptOutput << " bytes of a run are)" << std::endl;
        }
    }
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
    std::cout << status << ' ' << escaped(check) << (detail.empty() ? "" : ": ") << escaped(detail) << std::endl;
    notes();
}

void Transcript::notes() {
    labelled("jvm", jvm_);
    labelled("bridge", bridge_);
    if (hostBytes_ > 0) {
        std::cout << "     the host's process wrote " << hostBytes_ << " bytes to its output during "
                  << escaped(current_)
                  << (showHostOutput_ ? " (shown before the summary)"
                                      : " (not shown, as it may hold a secret: --show-host-output shows it)")
                  << std::endl;
        if (showHostOutput_) {
            shownLater_.push_back({current_, hostOutput_, droppedBytes_});
        }
        hostBytes_ = 0;
        droppedBytes_ = 0;
    }
    hostOutput_.clear();
}

void Transcript::labelled(const char* label, std::string& text) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::cout << "     " << label << ": " << shown(text.substr(start, end - start)) << std::endl;
        start = end + 1;
    }
    text.clear();
}

std::string Transcript::shown(const std::string& text) const { return escaped(masked(text, secrets_)); }

}  // namespace hostcheck
