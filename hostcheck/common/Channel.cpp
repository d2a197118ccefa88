/*
 * Frames records for a pipe, takes them apart again, and packs secrets into payloads. send()
 * writes a whole record under one lock; at the other end add() gathers bytes in whatever pieces
 * they arrive, and next() hands out one record at a time, its payload cut at kLongestPayload.
 * secretsOf() reads the layout that secretsPayloads() writes.
 */
#include "common/Channel.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>

namespace hostcheck {
namespace {

// A record: its type, its payload's length in four bytes (least significant first), the payload.
constexpr std::size_t kHeader = 5;

// Waits until the supervisor has read everything in the pipe that fd is an end of.
void awaitRead(int fd) {
    // A negative fd or a failing ioctl ends the wait at once, so a writer without an output pipe
    // passes straight through.
    int unread = 0;
    while (fd >= 0 && ioctl(fd, FIONREAD, &unread) == 0 && unread > 0) {  // NOLINT(cppcoreguidelines-pro-type-vararg)
        usleep(100);
    }
}

// A length of 300 (0x12C) becomes the bytes 2C 01 00 00.
std::string lengthBytes(std::uint32_t length) {
    std::string bytes(4, '\0');
    for (std::size_t byte = 0; byte < 4; ++byte) {
        bytes[byte] = static_cast<char>((length >> (8 * byte)) & 0xFFU);
    }
    return bytes;
}

// The caller makes sure that four bytes follow at. Without the cast to unsigned char, a byte from
// 0x80 up could be sign-extended over the higher ones.
std::uint32_t lengthAt(std::string_view bytes, std::size_t at) {
    std::uint32_t length = 0;
    for (std::size_t byte = 0; byte < 4; ++byte) {
        length |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + byte])) << (8 * byte);
    }
    return length;
}

// One mutex for the whole process, not one a writer, so records sent through different
// ChannelWriter objects don't mix either.
std::mutex& sending() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

void ChannelWriter::send(Record type, std::string_view payload) const {
    std::string record(1, static_cast<char>(type));
    record += lengthBytes(static_cast<std::uint32_t>(payload.size()));
    record += payload;
    const std::lock_guard<std::mutex> lock(sending());
    awaitRead(output_);
    std::string_view left(record);
    while (!left.empty()) {
        // A pipe may take only part of a record, so the loop goes on with what is left.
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

void ChannelReader::add(std::string_view bytes) {
    // The tail of a payload that next() cut is dropped as it arrives, before anything is stored.
    const std::size_t skipped = std::min(skipping_, bytes.size());
    skipping_ -= skipped;
    buffer_ += bytes.substr(skipped);
}

std::optional<ChannelReader::Message> ChannelReader::next() {
    if (skipping_ > 0 || buffer_.size() < kHeader) {
        return std::nullopt;
    }
    const std::uint32_t length = lengthAt(buffer_, 1);
    // Only the kept part has to have arrived, so an overlong record is handed out without waiting
    // for its tail.
    const std::size_t kept = std::min<std::size_t>(length, kLongestPayload);
    if (buffer_.size() < kHeader + kept) {
        return std::nullopt;
    }
    Message message{static_cast<Record>(buffer_[0]), buffer_.substr(kHeader, kept), length - kept};
    buffer_.erase(0, kHeader + kept);
    // If a payload is 10 bytes over the limit and 4 of those are already in the buffer, the 4 are
    // erased here and skipping_ stays at 6 for add() to drop.
    skipping_ = message.cut;
    const std::size_t skipped = std::min(skipping_, buffer_.size());
    buffer_.erase(0, skipped);
    skipping_ -= skipped;
    return message;
}

std::vector<std::string> secretsPayloads(const std::vector<std::u16string>& secrets) {
    // Starting with one empty payload means that no secrets still give one payload, an empty one.
    std::vector<std::string> payloads(1);
    for (const std::u16string& secret : secrets) {
        // The length counts UTF-16 units, not bytes: "ab" is packed as 02 00 00 00 61 00 62 00.
        std::string encoded = lengthBytes(static_cast<std::uint32_t>(secret.size()));
        for (const char16_t unit : secret) {
            encoded += static_cast<char>(unit & 0xFFU);
            encoded += static_cast<char>(unit >> 8U);
        }
        // A secret is never split between payloads; one that exceeds the limit by itself gets a
        // payload of its own.
        if (!payloads.back().empty() && payloads.back().size() + encoded.size() > kLongestPayload) {
            payloads.emplace_back();
        }
        payloads.back() += encoded;
    }
    return payloads;
}

std::vector<std::u16string> secretsOf(std::string_view payload) {
    std::vector<std::u16string> secrets;
    for (std::size_t at = 0; at + 4 <= payload.size();) {
        // A length beyond what the payload holds is lowered to the whole units left, so a payload
        // that was cut still gives the start of its last secret.
        const std::size_t units = std::min<std::size_t>(lengthAt(payload, at), (payload.size() - at - 4) / 2);
        at += 4;
        std::u16string& secret = secrets.emplace_back(units, u'\0');
        for (std::size_t unit = 0; unit < units; ++unit, at += 2) {
            secret[unit] = static_cast<char16_t>(static_cast<unsigned char>(payload[at]) |
                                                 (static_cast<unsigned char>(payload[at + 1]) << 8U));
        }
    }
    return secrets;
}

}  // namespace hostcheck
