#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hostcheck {

// What the checking process tells the supervising one, record by record, over a pipe of their own: the
// checks as they start and end, the JVM's and the bridge's own words, the secrets to mask, and that it got
// to the end. Nothing written to the process's standard output or error ever counts as a record.
enum class Record : char {
    begin = 'B',    // a check starts: its name
    passed = 'P',   // a check ended: name, kUnit, detail
    failed = 'F',   // name, kUnit, reason
    skipped = 'S',  // name, kUnit, reason
    jvm = 'J',      // what the JVM printed (its checker's complaints among it)
    bridge = 'E',   // what Java printed to System.err: the bridge's descriptions of the failures it reports
    secret = 'K',   // passwords or named values the check has seen, to be masked: secretsPayload's form
    usage = 'U',    // bad usage found only once the JVM was up (keys that are not UTF-8): the message
    aborting = 'A', // the JVM is aborting, after a fatal error of its own or a crash it caught
    end = 'Z',      // every check ran and was reported
    ending = 'X',   // then the JVM ends as the broker's does: DestroyJavaVM is called; the non-daemon threads
                    // it waits for, by name
    destroyed = 'D',  // DestroyJavaVM returned (its result): the process exits, its atexit handlers run
};

// Separates a check's name from its detail in a record.
inline constexpr char kUnit = '\x1f';

// The longest payload a record may carry: the reader keeps that much of a longer one and skips the rest, so
// that a record claiming gigabytes costs the supervisor no more memory than this.
inline constexpr std::size_t kLongestPayload = std::size_t{16} * 1024 * 1024;

// Secrets as a record carries them, unit for unit (their UTF-16 as the host holds it): each its length in
// units (four bytes, least significant first), then its units, two bytes each, the low one first. A payload
// of at most kLongestPayload bytes each, so that none is cut.
std::vector<std::string> secretsPayloads(const std::vector<std::u16string>& secrets);
// The secrets of a payload; one cut short counts as far as it goes.
std::vector<std::u16string> secretsOf(std::string_view payload);

// The writing end, in the checking process; safe to use from any thread. Given the pipe that the process's
// output goes to, a record waits until the supervisor has read all output written before it, and the next
// output until the supervisor has read the record: what the host writes is counted under the check it wrote
// it during.
class ChannelWriter {
public:
    explicit ChannelWriter(int fd, int output = -1) : fd_(fd), output_(output) {}
    void send(Record type, std::string_view payload) const;

private:
    int fd_;
    int output_;
};

// The reading end, in the supervisor: bytes as they arrive, records once whole.
class ChannelReader {
public:
    struct Message {
        Record type;
        std::string payload;
        std::size_t cut;  // bytes of the payload past kLongestPayload, skipped
    };
    void add(std::string_view bytes);
    std::optional<Message> next();
    // Whether bytes of a record that is not whole are held.
    bool pending() const { return !buffer_.empty(); }

private:
    std::string buffer_;
    std::size_t skipping_ = 0;  // bytes still to skip of the last record's payload
};

}  // namespace hostcheck
