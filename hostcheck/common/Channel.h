#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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
    secret = 'K',   // passwords or named values the check has seen, separated by kUnit, to be masked
    usage = 'U',    // bad usage found only once the JVM was up (keys that are not UTF-8): the message
    aborting = 'A', // the JVM is aborting, after a fatal error of its own or a crash it caught
    end = 'Z',      // every check ran and was reported
};

// Separates a check's name from its detail in a record.
inline constexpr char kUnit = '\x1f';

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
    };
    void add(std::string_view bytes) { buffer_ += bytes; }
    std::optional<Message> next();
    // Whether bytes of a record that is not whole are held.
    bool pending() const { return !buffer_.empty(); }

private:
    std::string buffer_;
};

}  // namespace hostcheck
