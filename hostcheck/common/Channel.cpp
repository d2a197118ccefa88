#include "common/Channel.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

namespace hostcheck {
namespace {

// A record: its type, its payload's length in four bytes (least significant first), the payload.
constexpr std::size_t kHeader = 5;

// Waits until the supervisor has read everything in the pipe that fd is an end of.
void awaitRead(int fd) {
    int unread = 0;
    while (fd >= 0 && ioctl(fd, FIONREAD, &unread) == 0 && unread > 0) {  // NOLINT(cppcoreguidelines-pro-type-vararg)
        usleep(100);
    }
}

std::mutex& sending() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

void ChannelWriter::send(Record type, std::string_view payload) const {
    std::string record(kHeader, '\0');
    record[0] = static_cast<char>(type);
    const auto length = static_cast<std::uint32_t>(payload.size());
    for (std::size_t byte = 0; byte < 4; ++byte) {
        record[1 + byte] = static_cast<char>((length >> (8 * byte)) & 0xFFU);
    }
    record += payload;
    const std::lock_guard<std::mutex> lock(sending());
    awaitRead(output_);
    std::string_view left(record);
    while (!left.empty()) {
        const ssize_t written = write(fd_, left.data(), left.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;  // the supervisor is gone: nothing to tell
        }
        left.remove_prefix(static_cast<std::size_t>(written));
    }
    awaitRead(fd_);
}

std::optional<ChannelReader::Message> ChannelReader::next() {
    if (buffer_.size() < kHeader) {
        return std::nullopt;
    }
    std::uint32_t length = 0;
    for (std::size_t byte = 0; byte < 4; ++byte) {
        length |= static_cast<std::uint32_t>(static_cast<unsigned char>(buffer_[1 + byte])) << (8 * byte);
    }
    if (buffer_.size() < kHeader + length) {
        return std::nullopt;
    }
    Message message{static_cast<Record>(buffer_[0]), buffer_.substr(kHeader, length)};
    buffer_.erase(0, kHeader + length);
    return message;
}

}  // namespace hostcheck
