/*
 * Turns the outcome of a check into a record on the channel. begin notes how many complaints the
 * JNI checker has made so far, passed compares the count with that, and send, which the three
 * kinds of ending share, runs the flush, asks the judge and has the last word.
 */
#include "checker/CheckRecords.h"

#include "checker/Jvm.h"

namespace hostcheck {

void CheckRecords::begin(const std::string& check) {
    if (flush_) {
        flush_();
    }
    complaintsBefore_ = Jvm::complaints();
    channel_.send(Record::begin, check);
}

void CheckRecords::passed(const std::string& check, const std::string& detail) {
    if (Jvm::complaints() != complaintsBefore_) {
        failed(check, "the JNI checker complained during this check (its words are shown under this line)");
        return;
    }
    send(Record::passed, check, detail);
}

void CheckRecords::failed(const std::string& check, const std::string& reason) {
    ++failed_;
    send(Record::failed, check, reason);
}

void CheckRecords::secrets(const std::vector<std::u16string>& texts) {
    for (const std::string& payload : secretsPayloads(texts)) {
        channel_.send(Record::secret, payload);
    }
}

void CheckRecords::skipped(const std::string& check, const std::string& reason) { send(Record::skipped, check, reason); }

void CheckRecords::send(Record type, const std::string& check, const std::string& detail) {
    if (flush_) {
        flush_();
    }
    // Counted anew at each end, so that a check ended without a begin answers just for complaints
    // since the line before it.
    complaintsBefore_ = Jvm::complaints();
    const std::string wrong = judge_ ? judge_() : std::string();
    if (wrong.empty()) {
        channel_.send(type, check + kUnit + detail);
    } else if (type == Record::failed) {
        channel_.send(type, check + kUnit + detail + "; and " + wrong);
    } else {
        // A pass or a skip that the judge turns into a failure is counted here, since failed did
        // not see it; its own detail is dropped.
        ++failed_;
        channel_.send(Record::failed, check + kUnit + wrong);
    }
}

}  // namespace hostcheck
