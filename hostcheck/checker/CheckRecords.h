#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/Channel.h"
#include "common/HostText.h"

namespace hostcheck {

// The checking process's side of the report: each check as it starts and ends, sent to the supervisor,
// which alone writes the report. A check that would pass fails if the JNI checker complained since it
// started (or since the check before it ended), so that a complaint is blamed on the check that caused it;
// likewise for what the judge given to judgeEachEnd finds wrong as each check ends.
class CheckRecords {
public:
    explicit CheckRecords(const ChannelWriter& channel) : channel_(channel) {}

    void begin(const std::string& check);
    void passed(const std::string& check, const std::string& detail = "");
    void failed(const std::string& check, const std::string& reason);
    void skipped(const std::string& check, const std::string& reason);
    // The passwords or values of one host answer, to be masked in every line: sent to the supervisor.
    void secrets(const std::vector<std::u16string>& texts);
    // Text of the checked process (an exception's message, a loader's, a user) for a line of a check, framed
    // for the supervisor to mask with every secret of the run (HostText.h); safe from any thread.
    static std::string masked(const std::string& text) { return framedHostText(text); }

    // Called before each line is sent: to send first what belongs under it.
    void beforeEachLine(std::function<void()> flush) { flush_ = std::move(flush); }
    // Called as each check ends: what went wrong in the process meanwhile, or empty. It fails the check, and
    // is added to the reason of one that failed already.
    void judgeEachEnd(std::function<std::string()> judge) { judge_ = std::move(judge); }

    int failures() const { return failed_; }
    const ChannelWriter& channel() const { return channel_; }

private:
    void send(Record type, const std::string& check, const std::string& detail);

    const ChannelWriter& channel_;
    std::function<void()> flush_;
    std::function<std::string()> judge_;
    int failed_ = 0;
    int complaintsBefore_ = 0;
};

}  // namespace hostcheck
