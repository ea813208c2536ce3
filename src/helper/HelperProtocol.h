#pragma once

// The one thing the application and its root helper share: names, limits and the wire
// form of their messages over the helper's Unix-domain stream socket. Plain C++, so the
// helper links nothing of the application's.
//
// A frame is a 4-byte big-endian body length followed by the body. The body is a 4-byte
// big-endian field count and that many fields, each a 4-byte big-endian length and its
// bytes. Field 0 is the message name, field 1 the request number in decimal; the rest
// are the message's arguments, integers written in decimal.
//
//   application -> helper        arguments            reply arguments
//   "run:id:withReply:"          command, run id      status, out, err
//                                [, standard input]
//   "cancelAllWithReply:"        -                    count
//   "cancel:withReply:"          run id               count
//   "versionWithReply:"          -                    version
//   helper -> application
//   "output:id:"                 chunk, run id        (one-way; request = the run's)
//   "reply"                      as above             (request = the request's)
//   "busy"                       count                (a run refused: that many commands
//                                                      are running; request = the run's)
//   "error"                      message              (request 0: the connection is
//                                                      closed after it)
//
// The helper writes every chunk of a run before its reply on the same stream, so no
// chunk of a run ever arrives after its result.
//
// A run's standard input is optional: without it the command reads /dev/null. It carries
// secrets (passwords, recovery keys), so neither side logs it, and both zero their copies
// once it has been handed on; the helper writes it whole into the command's standard
// input and closes that.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace HelperProtocol {

inline constexpr char serviceName[] = "com.brisvale.Plumora.Helper";
inline constexpr char installedSocketDirectory[] = "/run/com.brisvale.Plumora.Helper";
inline constexpr char installedSocketPath[] = "/run/com.brisvale.Plumora.Helper/helper.sock";
inline constexpr char adminGroup[] = "tessellon-admin";

inline constexpr char runMessage[] = "run:id:withReply:";
inline constexpr char cancelAllMessage[] = "cancelAllWithReply:";
// Stops only the command of one run, so one page never stops another page's root job.
inline constexpr char cancelMessage[] = "cancel:withReply:";
inline constexpr char versionMessage[] = "versionWithReply:";
inline constexpr char outputMessage[] = "output:id:";
inline constexpr char replyMessage[] = "reply";
inline constexpr char errorMessage[] = "error";
inline constexpr char busyMessage[] = "busy";

// Collected output of one stream of one command; beyond it the helper keeps the head and
// the tail and notes what it left out.
inline constexpr std::uint32_t maxCollectedOutput = 32u << 20;
// Largest frame the helper accepts (a command line and its run identifier).
inline constexpr std::uint32_t maxRequestFrame = 1u << 20;
// Largest frame the application accepts: a reply with both streams at their cap.
inline constexpr std::uint32_t maxReplyFrame = 2 * maxCollectedOutput + (1u << 20);
inline constexpr std::uint32_t maxFields = 16;
// Largest standard input of a run: what one pipe holds, so the helper hands it over whole
// before the command starts and never waits for the command to read it.
inline constexpr std::uint32_t maxStandardInput = 64u << 10;

struct Message {
    std::string name;
    std::uint64_t request = 0;
    std::vector<std::string> args;
};

namespace detail {

inline void putU32(std::string& out, std::uint32_t v) {
    out.push_back(char((v >> 24) & 0xff));
    out.push_back(char((v >> 16) & 0xff));
    out.push_back(char((v >> 8) & 0xff));
    out.push_back(char(v & 0xff));
}

inline std::uint32_t getU32(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return (std::uint32_t(u[0]) << 24) | (std::uint32_t(u[1]) << 16) | (std::uint32_t(u[2]) << 8) |
           std::uint32_t(u[3]);
}

inline void putField(std::string& out, std::string_view field) {
    putU32(out, std::uint32_t(field.size()));
    out.append(field);
}

} // namespace detail

// Zeroes every byte `bytes` holds (its whole capacity, which a shorter value may have left
// behind) and empties it. Written through volatile, so it is not left out as a store
// nobody reads.
inline void wipe(std::string& bytes) {
    volatile char* p = bytes.data();
    for (std::size_t i = 0, n = bytes.capacity(); i < n; ++i)
        p[i] = 0;
    bytes.clear();
}

// The whole frame, length prefix included. Built in one buffer of its final size, so no
// copy of an argument is left behind in memory that was given back.
inline std::string encode(const Message& m) {
    const std::string request = std::to_string(m.request);
    std::size_t body = 4 + 4 + m.name.size() + 4 + request.size();
    for (const std::string& a : m.args)
        body += 4 + a.size();
    std::string frame;
    frame.reserve(4 + body);
    detail::putU32(frame, std::uint32_t(body));
    detail::putU32(frame, std::uint32_t(2 + m.args.size()));
    detail::putField(frame, m.name);
    detail::putField(frame, request);
    for (const std::string& a : m.args)
        detail::putField(frame, a);
    return frame;
}

// Decimal text of a signed 32-bit integer, or false.
inline bool parseInt32(std::string_view text, std::int32_t& value) {
    if (text.empty() || text.size() > 11)
        return false;
    std::size_t i = 0;
    const bool negative = text[0] == '-';
    if (negative && ++i == text.size())
        return false;
    std::int64_t v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        v = v * 10 + (text[i] - '0');
    }
    v = negative ? -v : v;
    if (v < INT32_MIN || v > INT32_MAX)
        return false;
    value = std::int32_t(v);
    return true;
}

enum class Take { incomplete, message, tooLarge, malformed };

// Takes the first frame out of `buffer`. `incomplete` leaves the buffer as it is;
// `tooLarge` and `malformed` mean the stream cannot be trusted any further.
inline Take take(std::string& buffer, std::uint32_t limit, Message& out) {
    if (buffer.size() < 4)
        return Take::incomplete;
    const std::uint32_t length = detail::getU32(buffer.data());
    if (length > limit)
        return Take::tooLarge;
    if (buffer.size() < 4 + std::size_t(length))
        return Take::incomplete;
    const char* p = buffer.data() + 4;
    const char* end = p + length;
    if (end - p < 4)
        return Take::malformed;
    const std::uint32_t count = detail::getU32(p);
    p += 4;
    if (count < 2 || count > maxFields)
        return Take::malformed;
    // Where each field lies; checked whole before anything is copied out, so every
    // argument is copied once, straight into `out`.
    std::string_view fields[maxFields];
    for (std::uint32_t i = 0; i < count; ++i) {
        if (end - p < 4)
            return Take::malformed;
        const std::uint32_t size = detail::getU32(p);
        p += 4;
        if (std::uint64_t(end - p) < size)
            return Take::malformed;
        fields[i] = std::string_view(p, size);
        p += size;
    }
    if (p != end || fields[0].empty() || fields[1].empty() || fields[1].size() > 19)
        return Take::malformed;
    std::uint64_t request = 0;
    for (char c : fields[1]) {
        if (c < '0' || c > '9')
            return Take::malformed;
        request = request * 10 + std::uint64_t(c - '0');
    }
    out.name.assign(fields[0]);
    out.request = request;
    out.args.clear();
    out.args.reserve(count - 2);
    for (std::uint32_t i = 2; i < count; ++i)
        out.args.emplace_back(fields[i]);
    // The frame may have held a secret: zeroed before the buffer moves on past it.
    volatile char* taken = buffer.data();
    for (std::size_t i = 0, n = 4 + std::size_t(length); i < n; ++i)
        taken[i] = 0;
    buffer.erase(0, 4 + std::size_t(length));
    return Take::message;
}

} // namespace HelperProtocol
